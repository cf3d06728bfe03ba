#pragma once
#include <cstdint>

#include "engine/core/reflect.h"

namespace Client {

// What every unlock slot has: how it opens (level, money, rewarded videos) and whether it is open.
class UnlockSlot : public engine::Polymorphic {
public:
    int32_t unlockLevel = 0;  // one-based level number; 0 or less: does not open by level
    int32_t unlockMoney = 0;  // price; 0 or less: cannot be bought
    int32_t unlockRvCount = 0;
    bool isOpen = false;
    int32_t watchRvCount = 0;

    bool CanOpenWithLevel(int levelNumber) const { return levelNumber >= unlockLevel; }
    bool CanOpenWithRv() const { return watchRvCount >= unlockRvCount; }
    bool NeedOpenWithRv() const { return unlockRvCount > 0; }
    bool NeedOpenWithMoney() const { return unlockMoney > 0; }

    template <class T>
    static void ReflectSlotFields(engine::FieldList<T>& f) {
        // Explicit member types: the members are declared here, in the base of T.
        f.template Add<int32_t>("unlockLevel", &T::unlockLevel);
        f.template Add<int32_t>("unlockMoney", &T::unlockMoney);
        f.template Add<int32_t>("unlockRvCount", &T::unlockRvCount);
        f.template Add<bool>("isOpen", &T::isOpen);
        f.template Add<int32_t>("watchRvCount", &T::watchRvCount);
    }
};

}  // namespace Client
