// A fault in the program's own code fails the test that meets it, at once. The box the program
// shows would wait for a person and hold the run up until its time limit, so every test of this
// program gets an exception in its place, which GoogleTest reports with the fault's text.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Kinds.h"
#include "platform/ProgramFault.h"

namespace pellarine {
namespace {

struct ProgramFault : std::runtime_error {
    explicit ProgramFault(const std::wstring& text) : std::runtime_error(std::string(text.begin(), text.end())) {}
};

void ThrowProgramFault(const std::wstring& text) { throw ProgramFault(text); }

// Installed before any test runs.
const ui::ProgramFaultHandler kBoxHandler = ui::SetProgramFaultHandler(ThrowProgramFault);

constexpr auto kTable = std::to_array<ui::ControlSpec>({
    {.name = L"cmdOk", .kind = ui::ControlKind::CommandButton, .place = {120, 120, 1200, 400}},
    {.name = L"optChoice", .kind = ui::ControlKind::OptionButton, .index = 0, .place = {120, 600, 1200, 240}},
});

// A window whose load step asks for a control by a misspelt name.
class MisspeltForm : public ui::Form {
protected:
    void Load() override { Get(L"cmdOK"); }
};

TEST(ProgramFault, AControlTheTableLacksFailsTheTestAtOnceNamingIt) {
    ui::Form form;
    ASSERT_TRUE(form.Create({.caption = L"Faults", .clientWidth = 3000, .clientHeight = 1500}, kTable).ok());
    EXPECT_EQ(&form.Get(L"optChoice", 0), form.FindControl(L"optChoice", 0));
    EXPECT_EQ(form.FindControl(L"optChoice"), nullptr);
    try {
        form.Get(L"optChoice", 1);
        ADD_FAILURE() << "no fault";
    } catch (const ProgramFault& fault) {
        EXPECT_STREQ(fault.what(), "The window has no control optChoice(1)");
    }
    EXPECT_THROW(form.Get(L"cmdCancel"), ProgramFault);

    MisspeltForm misspelt;  // fails while it is created: its load step runs inside Create
    EXPECT_THROW(misspelt.Create({.caption = L"Misspelt", .clientWidth = 3000, .clientHeight = 1500}, kTable),
                 ProgramFault);
}

// The windows bind their controls by kind: a control of another kind than the window's code takes
// it for is a fault of that code too, named with the kind it asked for.
TEST(ProgramFault, AControlOfAnotherKindFailsTheTestAtOnceNamingTheKindAskedFor) {
    ui::Form form;
    ASSERT_TRUE(form.Create({.caption = L"Faults", .clientWidth = 3000, .clientHeight = 1500}, kTable).ok());
    EXPECT_EQ(&form.Get<ui::OptionButton>(L"optChoice", 0), form.FindControl(L"optChoice", 0));
    try {
        form.Get<ui::TabControl>(L"cmdOk");
        ADD_FAILURE() << "no fault";
    } catch (const ProgramFault& fault) {
        EXPECT_STREQ(fault.what(), "The window has no TabControl cmdOk");
    }
    std::array<ui::CheckBox*, 1> boxes{};
    EXPECT_THROW(form.GetArray<ui::CheckBox>(L"optChoice", boxes), ProgramFault);
}

TEST(ProgramFault, TheProgramsOwnHandlerIsTheBoxAndComesBackWhenReset) {
    EXPECT_NE(kBoxHandler, nullptr);
    EXPECT_EQ(ui::SetProgramFaultHandler(nullptr), &ThrowProgramFault);
    EXPECT_EQ(ui::SetProgramFaultHandler(ThrowProgramFault), kBoxHandler);
}

}  // namespace
}  // namespace pellarine
