// The rule the core relies on: every field of the services is filled, so no code checks for a
// missing one; and the one way the core shows a box goes to the current message boxes.

#include <gtest/gtest.h>

#include <type_traits>

#include "core/Messages.h"
#include "core/Services.h"
#include "host/HostServices.h"
#include "support/KeyEchoLanguage.h"

namespace pellarine {
namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentServices() = Services{};
        host_ = std::make_unique<host::HostServices>(host::InstallHostServices());
        testing::UseKeyEchoLanguage(testing::kBracketedKeys);
    }
    void TearDown() override {
        CurrentServices() = Services{};
        UseLanguageTable({});
    }
    host::RecordingMessageBoxes& Boxes() { return host_->messages; }
    std::unique_ptr<host::HostServices> host_;
};

TEST_F(ServicesTest, TheHostServicesFillEveryField) {
    const Services& services = CurrentServices();
    const struct {
        const char* name;
        const void* service;
    } fields[] = {
        {"files", services.files},           {"registry", services.registry},
        {"messages", services.messages},     {"events", services.events},
        {"codePage", services.codePage},     {"processList", services.processList},
        {"diskSpace", services.diskSpace},   {"launcher", services.launcher},
        {"shell", services.shell},           {"rights", services.rights},
        {"elevation", services.elevation},
    };
    static_assert(sizeof(Services) == std::size(fields) * sizeof(void*), "a service is missing from this table");
    for (const auto& field : fields) EXPECT_NE(field.service, nullptr) << field.name;
}

// A box's title is never a plain string, so its title and its text cannot change places.
static_assert(!std::is_convertible_v<std::wstring, BoxTitle> && !std::is_convertible_v<const wchar_t*, BoxTitle>);
static_assert(std::is_convertible_v<text::Message, BoxTitle>);

TEST_F(ServicesTest, ATitleInWordsIsShownAsItStands) {
    ShowMessage(BoxTitle::InWords(L"Fixed title"), L"the text", MessageIcon::Warning);
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].title, L"Fixed title");
    EXPECT_EQ(Boxes().shown[0].text, L"the text");
}

TEST_F(ServicesTest, AKeyedMessageTakesItsTitleFromTheLanguageFile) {
    Boxes().answer = MessageAnswer::Cancel;
    EXPECT_EQ(ShowMessage(text::kInfoChangeDvd, L"the text", MessageIcon::Information, MessageButtons::OkCancel),
              MessageAnswer::Cancel)
        << "the player's answer comes back";
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].title, L"[" + std::wstring(text::kInfoChangeDvd.title) + L"]");
    EXPECT_EQ(Boxes().shown[0].text, L"the text");
    EXPECT_EQ(Boxes().shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(Boxes().shown[0].buttons, MessageButtons::OkCancel);
}

TEST_F(ServicesTest, AWindowNotOpenedIsReportedWithTheSystemsReason) {
    ShowWindowNotOpened(Status::Failed(L"Not enough memory (8)"));
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].title, L"[" + std::wstring(text::kErrorCreateWindow.title) + L"]");
    EXPECT_EQ(Boxes().shown[0].text,
              L"[" + std::wstring(text::kErrorCreateWindow.text) + L"]\r\n\r\nNot enough memory (8)");
    EXPECT_EQ(Boxes().shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(Boxes().shown[0].buttons, MessageButtons::Ok);
}

TEST_F(ServicesTest, TheHostLauncherStartsNothingAndKeepsTheProcesssFolder) {
    Launcher& launcher = *CurrentServices().launcher;
    EXPECT_TRUE(launcher.SetCurrentFolder(L"c:\\games"));
    EXPECT_EQ(launcher.CurrentFolder(), L"c:\\games");
    const Status started = launcher.StartProgram(L"c:\\games\\myst4.exe", WindowShowValue::MinimizedActivated);
    EXPECT_FALSE(started);
    EXPECT_NE(started.detail().find(L"c:\\games\\myst4.exe"), std::wstring::npos) << "the refusal names the program";
}

}  // namespace
}  // namespace pellarine
