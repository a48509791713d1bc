/*
 * Gives the fields listed in ModulesFields.h their listed initial values again.
 */
#include "floor/Modules.h"

#include "floor/SaveLoadData.h"

void Modules::ResetToInitial() {
#define MODULES_FIELD(type, name, ...) name = decltype(name){__VA_ARGS__};
#include "floor/ModulesFields.h"
#undef MODULES_FIELD
  SaveLoadData::ResetKey();
}
