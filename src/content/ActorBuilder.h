#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace twintilt {

class DataNode;
class GameObject;
class SceneMaker;

// The object of a skeletal character, before its actor component is added: mesh renderer first
// (the actor draws through its object's first renderer), the skeletal animation of
// {"skeleton"} (which must hold `clips`) drawn as {"art"}, and a gibber cutting frames with {"gibPrefix"}
// from the skeleton's atlas, timed by effects.json's "gibs". {"order"} sorts it, {"flipX"} mirrors it.
GameObject& MakeActorObject(SceneMaker& maker, std::string name, GameObject* parent, const DataNode& node,
                            std::initializer_list<std::string_view> clips);

}  // namespace twintilt
