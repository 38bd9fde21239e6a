// The order of the result list in the settings file: a section of its own beside "Options",
// whose bytes stay exactly as the options dialog writes them.
#include "settings/ListSettings.h"
#include "platform/InOutError.h"
#include "settings/AppearanceSettings.h"
#include "tests/settings/DefaultSettingsFile.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelorin;
using pelorin::test::readFile;
using pelorin::test::writeFile;

TEST(ListOrderSetting, ReadFromTheFile) {
    EXPECT_EQ(ReadListOrder("missing.ini"), ListOrder::Alphabet);
    const struct {
        const char *file;
        ListOrder order;
    } cases[] = {
        {"[Pelorin]\r\nOrder=Length\r\n", ListOrder::Length},
        {"[pelorin]\r\norder = LENGTH\r\n", ListOrder::Length},
        {"[Pelorin]\nOrder=\"length\"\n", ListOrder::Length},
        {"[Pelorin]\r\nOrder=Alphabet\r\n", ListOrder::Alphabet},
        {"[Pelorin]\r\nOrder=Lengths\r\n", ListOrder::Alphabet},
        {"[Pelorin]\r\nOrder=\r\n", ListOrder::Alphabet},
        {"[Pelorin]\r\nOrder=1\r\n", ListOrder::Alphabet},
        {"[Options]\r\nOrder=Length\r\n", ListOrder::Alphabet}, // another section's key
        {"Order=Length\r\n", ListOrder::Alphabet},              // in no section
    };
    for (const auto &c : cases) {
        writeFile("p.ini", c.file);
        EXPECT_EQ(ReadListOrder("p.ini"), c.order) << c.file;
    }
}

// The two sections in either order: each writer changes only its own lines.
TEST(ListOrderSetting, RoundTripKeepsTheOptionsSection) {
    const std::string options = pelorin::test::kDefaultSettingsFile;
    WriteAppearanceSettings("p.ini", AppearanceSettings{});
    WriteListOrder("p.ini", ListOrder::Length);
    EXPECT_EQ(readFile("p.ini"), options + "[Pelorin]\r\nOrder=Length\r\n");
    EXPECT_EQ(ReadListOrder("p.ini"), ListOrder::Length);
    EXPECT_EQ(ReadAppearanceSettings("p.ini"), AppearanceSettings{});

    WriteAppearanceSettings("p.ini", AppearanceSettings{}); // "ОК" of the options dialog
    WriteListOrder("p.ini", ListOrder::Alphabet);
    EXPECT_EQ(readFile("p.ini"), options + "[Pelorin]\r\nOrder=Alphabet\r\n");

    std::filesystem::remove("p.ini");
    WriteListOrder("p.ini", ListOrder::Length);
    WriteAppearanceSettings("p.ini", AppearanceSettings{});
    EXPECT_EQ(readFile("p.ini"), "[Pelorin]\r\nOrder=Length\r\n" + options);
    EXPECT_EQ(ReadListOrder("p.ini"), ListOrder::Length);
}

TEST(ListOrderSetting, AnUnwritableFileFails) {
    std::filesystem::create_directory("p.ini");
    try {
        WriteListOrder("p.ini", ListOrder::Length);
        FAIL() << "no error";
    } catch (const InOutError &e) {
        EXPECT_EQ(std::string(e.what()), "Не могу записать в p.ini");
    }
}
