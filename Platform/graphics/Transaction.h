#pragma once

namespace plat {

// Groups layer changes. With actions disabled, animations added inside the
// transaction do not run: their properties take the final value at once.
// Transactions nest; a nested one starts with its parent's setting. Main
// thread only.
class Transaction {
public:
    static void begin();
    static void commit();
    static void setDisableActions(bool disable);
    // Whether the innermost open transaction disables actions (false when
    // none is open).
    static bool disableActions();
};

} // namespace plat
