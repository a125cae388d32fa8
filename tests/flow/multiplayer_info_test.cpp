/*
 * Checks the names and flags that MultiplayerInfo hands out: the fixed name list, the seeded
 * random draws, and the player's flag chosen by the language in QVDataManager. Names are decoded
 * to code points so that they can be measured and sorted by script. Most flag tests fill _sprites
 * by hand through IdentityFixture, while the loading tests run LoadFlags on the shipped assets or
 * on a temporary folder. The managers are reached through static members, so these are reset
 * before new components are made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/MultiplayerInfo.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "services/QVDataManager.h"
#include "services/QVManager.h"

namespace isle::test {
namespace {

// Code points of a UTF-8 string, or nullopt when it is not valid UTF-8.
std::optional<std::vector<char32_t>> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = uint8_t(s[i]);
        // The lead byte gives the number of continuation bytes: 0xC3 >> 5 is 6, so one follows;
        // 0xE4 >> 4 is 0xE, so two. A stray continuation byte such as 0x80 matches no pattern and
        // gets -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also rejects a sequence cut off by the end of the string, so the reads at i + k below
        // stay in range.
        if (extra < 0 || i + size_t(extra) >= s.size()) return std::nullopt;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            auto next = uint8_t(s[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

// True for an empty vector, so the script checks below mean something only for names that have
// characters; the list test asks for at least two.
bool AllOf(const std::vector<char32_t>& cps, std::function<bool(char32_t)> pred) {
    for (char32_t c : cps)
        if (!pred(c)) return false;
    return true;
}
bool AnyOf(const std::vector<char32_t>& cps, std::function<bool(char32_t)> pred) {
    for (char32_t c : cps)
        if (pred(c)) return true;
    return false;
}
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Latin-1 and Latin Extended-A letters (accented Latin), not the symbols among them.
bool IsAccentedLatin(char32_t c) { return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7; }
bool IsHan(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsKana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
bool IsHangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

// Needs at least one letter, so a name of digits alone is not Latin, and a single punctuation mark
// or character from another script rules the name out.
bool IsLatin(const std::vector<char32_t>& cps) {
    return AnyOf(cps, [](char32_t c) { return IsAsciiLetter(c) || IsAccentedLatin(c); }) &&
           AllOf(cps, [](char32_t c) { return IsAsciiLetter(c) || IsAccentedLatin(c) || IsDigit(c) || c == ' '; });
}
bool IsAscii(char32_t c) { return c < 0x80; }
// The length test comes first and guards the reads at 6 to 8, since && stops at the first false.
bool IsPlayerNumber(const std::string& s) {
    return s.size() == 9 && s.starts_with("Player") && IsDigit(s[6]) && IsDigit(s[7]) && IsDigit(s[8]);
}

std::shared_ptr<const Image> Flag(const std::string& code) {
    return std::make_shared<const Image>(Image{1, 1, {0, 0, 0, 255}, code});
}

// The services layer's entry with its saved settings, and the identities object.
struct IdentityFixture {
    World world;
    QVDataManager* data = nullptr;
    MultiplayerInfo* info = nullptr;

    explicit IdentityFixture(bool withServices = true) {
        // Both are static and outlive a fixture. They must be cleared before the components are
        // made, or the new MultiplayerInfo could count as a second instance and lose its object.
        QVBehaviour::ClearRegistryForTests();
        MultiplayerInfo::ResetInstance();
        if (withServices) {
            GameObject& services = world.CreateObject("QVManager");
            QVManager& qv = services.AddComponent<QVManager>();
            data = &services.AddComponent<QVDataManager>();
            qv.dataManager = data;
        }
        info = &world.CreateObject("MultiplayerInfo").AddComponent<MultiplayerInfo>();
    }
    void SetFlags(const std::vector<std::string>& codes) {
        info->_sprites.clear();
        for (auto& code : codes) info->_sprites.push_back(Flag(code));
    }
    std::string PlayerFlagName() {
        auto flag = info->GetPlayerFlag();
        return flag ? flag->name : "<none>";
    }
};

}  // namespace

TEST(Pseudonyms, TheListHasTheStatedFormAndMix) {
    const auto& list = MultiplayerInfo::PSEUDOS;
    ASSERT_EQ(list.size(), 375u);

    std::map<std::string, int> seen;
    for (std::string_view entry : list) {
        auto cps = Decode(entry);
        ASSERT_TRUE(cps) << "not valid UTF-8: " << entry;
        EXPECT_GE(cps->size(), 2u) << entry;
        // Length is counted in code points, not bytes: a Chinese character in the range above
        // takes three bytes but counts as one.
        EXPECT_LE(cps->size(), 15u) << entry << " (" << entry.size() << " bytes)";
        ++seen[std::string(entry)];
    }
    // Exactly one entry is listed twice, and it is a default-looking name.
    std::vector<std::string> repeated;
    // A name listed n times is added n - 1 times, so a third copy of the same name would fail the
    // size check too.
    for (auto& [name, n] : seen)
        if (n > 1) repeated.insert(repeated.end(), size_t(n - 1), name);
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_TRUE(IsPlayerNumber(repeated[0])) << repeated[0];

    struct Count {
        const char* what;
        std::function<bool(const std::string&, const std::vector<char32_t>&)> pred;
        size_t entries;
        size_t distinct;
    };
    // The Latin, Chinese, kana, Korean, Cyrillic and question-mark rows split the list: 357 + 8 +
    // 1 + 3 + 5 + 1 = 375. The repeated player name makes entries one more than distinct in each
    // row it matches. The remaining rows overlap these.
    const Count counts[] = {
        {"contain a space", [](auto&, auto& c) { return AnyOf(c, [](char32_t x) { return x == ' '; }); }, 2, 2},
        {"contain digits", [](auto&, auto& c) { return AnyOf(c, IsDigit); }, 88, 87},
        {"Latin script", [](auto&, auto& c) { return IsLatin(c); }, 357, 356},
        {"Latin, plain ASCII", [](auto&, auto& c) { return IsLatin(c) && AllOf(c, IsAscii); }, 356, 355},
        {"Player and three digits", [](auto& s, auto&) { return IsPlayerNumber(s); }, 19, 18},
        {"Chinese", [](auto&, auto& c) { return AllOf(c, IsHan); }, 8, 8},
        {"Japanese kana", [](auto&, auto& c) { return AllOf(c, IsKana); }, 1, 1},
        {"Korean", [](auto&, auto& c) { return AllOf(c, IsHangul); }, 3, 3},
        {"Cyrillic", [](auto&, auto& c) { return AllOf(c, IsCyrillic); }, 5, 5},
        {"five question marks", [](auto& s, auto&) { return s == "?????"; }, 1, 1},
    };
    for (const Count& count : counts) {
        size_t entries = 0;
        std::set<std::string> distinct;
        for (std::string_view entry : list) {
            std::string s(entry);
            // Decode is dereferenced unchecked because the first loop has already stopped the test
            // at an invalid entry.
            if (count.pred(s, *Decode(entry))) {
                ++entries;
                distinct.insert(s);
            }
        }
        EXPECT_EQ(entries, count.entries) << count.what;
        EXPECT_EQ(distinct.size(), count.distinct) << count.what;
    }
}

TEST(Pseudonyms, RandomDrawsComeFromTheListCoverItAndReplayWithTheSeed) {
    IdentityFixture f;
    const std::set<std::string> all(MultiplayerInfo::PSEUDOS.begin(), MultiplayerInfo::PSEUDOS.end());
    auto draw = [&](uint64_t seed) {
        f.world.random().Seed(seed);
        std::vector<std::string> out;
        for (int i = 0; i < 6000; ++i) out.push_back(f.info->GetRandomPseudo());
        return out;
    };
    std::vector<std::string> first = draw(7);
    std::set<std::string> covered;
    for (auto& name : first) {
        ASSERT_TRUE(all.contains(name)) << name;
        covered.insert(name);
    }
    // 6000 uniform draws over 375 slots miss one with odds of about 1 in
    // 25,000, whatever the seed; an index range one short never draws the last.
    EXPECT_EQ(covered.size(), all.size());
    EXPECT_EQ(draw(7), first) << "the same seed hands out the same names";
    EXPECT_NE(draw(8), first);
}

TEST(Flags, ThePlayersFlagMatchesTheLanguageExactlyElseTheThird) {
    struct Case {
        std::vector<std::string> flags;
        const char* language;  // null: never set, so the default
        const char* expected;
    };
    // The third flag, index 2, is the fallback, so EN sits at index 3 in the first rows to show a
    // real match. PT has no flag and gets IT. Letter case counts: FR skips fr and takes index 3,
    // while language fr finds nothing and gets IT.
    const Case cases[] = {
        {{"FR", "DE", "IT", "EN", "ES"}, "EN", "EN"},
        {{"FR", "DE", "IT", "EN", "ES"}, nullptr, "EN"},
        {{"FR", "DE", "IT", "EN", "ES"}, "ES", "ES"},
        {{"FR", "DE", "IT", "EN", "ES"}, "PT", "IT"},
        {{"fr", "DE", "IT", "FR"}, "FR", "FR"},
        {{"FR", "DE", "IT", "ES"}, "fr", "IT"},
    };
    for (const Case& c : cases) {
        IdentityFixture f;
        f.SetFlags(c.flags);
        if (c.language) f.data->SetLanguage(c.language);
        ScopedLogCapture capture;
        EXPECT_EQ(f.PlayerFlagName(), c.expected) << "language " << (c.language ? c.language : "(default)");
        EXPECT_TRUE(capture.Lines().empty());
    }
    // The first of two matching flags wins: tell them apart by size.
    IdentityFixture f;
    auto wide = std::make_shared<const Image>(Image{2, 2, std::vector<uint8_t>(16), "EN"});
    f.info->_sprites = {Flag("DE"), wide, Flag("EN")};
    EXPECT_EQ(f.info->GetPlayerFlag()->width, 2);
}

TEST(Flags, WithoutTheServicesLayerTheLanguageIsEnglish) {
    IdentityFixture f(false);
    // EN is second and DE third, so getting EN shows a match on the default language, not the
    // fallback.
    f.SetFlags({"FR", "EN", "DE", "IT"});
    EXPECT_EQ(f.PlayerFlagName(), "EN");
}

TEST(Flags, FewerThanThreeFlagsIsAContentErrorReportedOnce) {
    IdentityFixture f;
    f.data->SetLanguage("PT");
    ScopedLogCapture capture;
    f.SetFlags({"FR", "DE"});
    // With no third flag to fall back on, the first one is used. The second call is there to show
    // that the error is not reported again.
    EXPECT_EQ(f.PlayerFlagName(), "FR");
    EXPECT_EQ(f.PlayerFlagName(), "FR");
    f.data->SetLanguage("DE");
    EXPECT_EQ(f.PlayerFlagName(), "DE") << "a match still counts";
    f.SetFlags({});
    EXPECT_EQ(f.PlayerFlagName(), "<none>");
    EXPECT_EQ(f.info->GetRandomFlag(), nullptr);
    EXPECT_EQ(capture.Count("at least three are needed"), 1u);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(Flags, RandomFlagsDrawEveryFlag) {
    IdentityFixture f;
    f.SetFlags({"FR", "DE", "EN", "ES"});
    f.world.random().Seed(3);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 400; ++i) ++drawn[f.info->GetRandomFlag()->name];
    EXPECT_EQ(drawn.size(), 4u);
    // A uniform draw gives about 100 each; the bound of 50 leaves room for chance but catches a
    // badly uneven choice.
    for (auto& [name, n] : drawn) EXPECT_GT(n, 50) << name;
}

TEST(Flags, TheShippedFlagsLoadWithEnglishThirdAndFollowTheSavedLanguage) {
    GameFixture game(0, "assets");
    MultiplayerInfo::ResetInstance();
    MultiplayerInfo& info = game.world.CreateObject("MultiplayerInfo").AddComponent<MultiplayerInfo>();
    info.LoadFlags(game.world.resources());
    ASSERT_GE(info._sprites.size(), 5u);
    EXPECT_EQ(info._sprites[2]->name, "EN");
    std::set<std::string> codes;
    for (auto& flag : info._sprites) {
        EXPECT_EQ(flag->width, 48);
        EXPECT_EQ(flag->height, 32);
        EXPECT_EQ(flag->name.size(), 2u);
        codes.insert(flag->name);
    }
    EXPECT_EQ(codes.size(), info._sprites.size()) << "one flag per language code";
    ASSERT_TRUE(codes.contains("FR"));

    QVDataManager& saved = *QVManager::instance->dataManager;
    EXPECT_EQ(info.GetPlayerFlag()->name, "EN");
    saved.SetLanguage("FR");
    EXPECT_EQ(info.GetPlayerFlag()->name, "FR");
    saved.SetLanguage("PT");
    // PT has no flag, so EN now comes from the third place, which is why the loader must put it
    // there.
    EXPECT_EQ(info.GetPlayerFlag()->name, "EN");
}

TEST(Flags, EnglishMovesToThirdPlaceFromEitherSide) {
    // A folder of flags in a temporary root, so the sorted order puts EN first or last.
    for (const std::vector<std::string>& codes : {std::vector<std::string>{"AA", "AB", "AC", "EN"},
                                                  std::vector<std::string>{"EN", "FA", "FB", "FC", "FD"}}) {
        std::filesystem::path root = std::filesystem::temp_directory_path() / "islefall-flags-test";
        // Both passes share this folder and a failed ASSERT leaves it behind, so it is emptied
        // first; stray flags would change the order.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Flags");
        for (auto& code : codes)
            ASSERT_TRUE(WritePng(Image{1, 1, {9, 9, 9, 255}, code}, root / "Flags" / (code + ".png")));
        IdentityFixture f;
        f.world.SetAssetRoot(root);
        f.info->LoadFlags(f.world.resources());
        std::vector<std::string> order;
        for (auto& flag : f.info->_sprites) order.push_back(flag->name);
        std::vector<std::string> expected = codes;
        expected.erase(std::find(expected.begin(), expected.end(), "EN"));
        // Gives AA AB EN AC and FA FB EN FC FD. Swapping EN with the third flag would pass the
        // first case but turn the second into FB FA EN FC FD.
        expected.insert(expected.begin() + 2, "EN");
        EXPECT_EQ(order, expected) << "the others keep their sorted order";
        std::filesystem::remove_all(root);
    }
}

TEST(MultiplayerInfoSingleton, ASecondInstanceLosesItsObject) {
    IdentityFixture f;
    GameObject& second = f.world.CreateObject("SecondInfo");
    second.AddComponent<MultiplayerInfo>();
    // Taken before the flush, because a Ref tests false once its object is destroyed, while the
    // plain reference would dangle.
    Ref<GameObject> secondRef = &second;
    f.world.FlushDestroyed();
    EXPECT_FALSE(secondRef) << "the second object is destroyed";
    EXPECT_EQ(MultiplayerInfo::Instance.get(), f.info);
    EXPECT_NE(f.world.Find("MultiplayerInfo"), nullptr);
}

}  // namespace isle::test
