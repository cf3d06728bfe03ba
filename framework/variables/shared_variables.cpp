/*
 * Registers the four one-value record types, each under a string equal to its class name.
 */
#include "framework/variables/shared_variables.h"

namespace SharedObjectNs::BaseVariables {

KESTRUM_REGISTER(IntVariable, IntVariable, "IntVariable")
KESTRUM_REGISTER(FloatVariable, FloatVariable, "FloatVariable")
KESTRUM_REGISTER(StringVariable, StringVariable, "StringVariable")
KESTRUM_REGISTER(BoolVariable, BoolVariable, "BoolVariable")

}  // namespace SharedObjectNs::BaseVariables
