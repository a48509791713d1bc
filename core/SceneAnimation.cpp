/*
 * Both calls return at once and leave the object untouched.
 */
#include "SceneAnimation.h"

void FireTrigger(engine::GameObject&, const std::string&) {}
void PlayState(engine::GameObject&, const std::string&) {}
