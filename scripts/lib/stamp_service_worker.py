#!/usr/bin/env python3
"""Writes the site's service worker from web/sw.js, stamped with this build's version and file list.

The version is a digest of every file the worker caches, so an unchanged build keeps its cache and any
change makes a new one. usage: stamp_service_worker.py TEMPLATE SITE_DIR
"""

import hashlib
import json
import os
import sys

WORKER_NAME = "sw.js"
VERSION_MARK = '"@BUILD_VERSION@"'
FILES_MARK = '["@BUILD_FILES@"]'
# Debugging aids are fetched only by DevTools; offline play does not need them.
SKIPPED_SUFFIXES = (".map",)


def site_files(site):
    files = []
    for folder, subfolders, names in os.walk(site):
        subfolders.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path != WORKER_NAME and not path.endswith(SKIPPED_SUFFIXES):
                files.append(path)
    return sorted(files)


def build_version(site, files):
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(site, path), "rb") as file:
            digest.update(hashlib.sha256(file.read()).digest())
    return digest.hexdigest()[:16]


def main(argv):
    if len(argv) != 2:
        print("usage: stamp_service_worker.py TEMPLATE SITE_DIR", file=sys.stderr)
        return 2
    template_path, site = argv
    with open(template_path, encoding="utf-8") as file:
        template = file.read()
    for mark in (VERSION_MARK, FILES_MARK):
        if template.count(mark) != 1:
            print("stamp_service_worker: %s must hold %s once" % (template_path, mark), file=sys.stderr)
            return 2
    files = site_files(site)
    if "index.html" not in files:
        print("stamp_service_worker: %s has no index.html" % site, file=sys.stderr)
        return 2
    # The bare folder is what a visit to the site's address asks for.
    cached = ["./"] + files
    worker = template.replace(VERSION_MARK, json.dumps(build_version(site, files)))
    worker = worker.replace(FILES_MARK, json.dumps(cached))
    output = os.path.join(site, WORKER_NAME)
    with open(output + ".tmp", "w", encoding="utf-8") as file:
        file.write(worker)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
