/*
 * Holds the registry's single map, a function-local static created on first use.
 */
#include "core/DialogRegistry.h"

std::unordered_map<std::type_index, std::any> &DialogRegistry::Map()
{
    static std::unordered_map<std::type_index, std::any> map;
    return map;
}
