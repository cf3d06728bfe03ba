/*
 * Checks how Kestrum::Behaviour turns SetEnabled and Run calls into hook calls. The tests drive a
 * subclass from outside and compare its log, which shows which hooks ran, in what order, and what
 * enabled() returned while Enter and Exit ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/fsm/behaviour.h"

namespace {

// Records each hook together with what `enabled` read inside it.
class Recording : public Kestrum::Behaviour {
public:
    std::vector<std::string> log;

protected:
    // Inside the hook the flag still has its old value, so a normal switch on logs "Enter:off" and
    // a switch off logs "Exit:on".
    void Enter() override { log.push_back(std::string("Enter:") + (enabled() ? "on" : "off")); }
    void Exit() override { log.push_back(std::string("Exit:") + (enabled() ? "on" : "off")); }
    void Update() override { log.push_back("Update"); }
};

using Log = std::vector<std::string>;

TEST(BehaviourTest, SwitchingIsEdgeTriggered) {
    struct Case {
        const char* what;
        std::vector<char> steps;  // '+' enable, '-' disable, 'r' Run
        Log expected;
    };
    const Case cases[] = {
        {"on twice enters once", {'+', '+'}, {"Enter:off"}},
        {"off when never on calls nothing", {'-'}, {}},
        {"run before on does nothing", {'r'}, {}},
        {"run while on updates", {'+', 'r', 'r'}, {"Enter:off", "Update", "Update"}},
        {"run after off does nothing", {'+', '-', 'r'}, {"Enter:off", "Exit:on"}},
        {"off and on between frames",
         {'+', 'r', '-', '+', 'r'},
         {"Enter:off", "Update", "Exit:on", "Enter:off", "Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case: the expected logs count on starting disabled and with an
        // empty log.
        Recording b;
        for (char step : c.steps) {
            if (step == '+') b.SetEnabled(true);
            if (step == '-') b.SetEnabled(false);
            if (step == 'r') b.Run();
        }
        EXPECT_EQ(b.log, c.expected);
    }
}

TEST(BehaviourTest, TheFlagChangesOnlyAfterTheHookReturns) {
    Recording b;
    b.SetEnabled(true);
    EXPECT_TRUE(b.enabled());
    b.SetEnabled(false);
    EXPECT_FALSE(b.enabled());
    // Both entries carry the value from before the switch, although the checks above already see
    // the new one.
    EXPECT_EQ(b.log, (Log{"Enter:off", "Exit:on"}));
}

}  // namespace
