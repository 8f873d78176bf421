// Browsers keep Web Audio suspended until a gesture they accept; a touchend or click handler is
// one (touchstart is not). twintiltResumeAudio resumes every OpenAL context; the page calls it
// from such a handler, and it is listened for here as well so sound starts on the first tap.
Module['twintiltResumeAudio'] = function () {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (context && context.state === 'suspended') context.resume();
  }
};
['touchend', 'click', 'keydown'].forEach(function (name) {
  window.addEventListener(name, function () { Module['twintiltResumeAudio'](); }, true);
});
