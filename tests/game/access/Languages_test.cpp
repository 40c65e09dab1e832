// One language at a time: the shipped text table has every key in every language and the
// default texts as the game has always shown them; the language follows the locale unless the
// player picks one in the settings popup, which is stored under its own key and comes back
// after a restart; every text on the built screens, in each language, is drawn with glyphs the
// bundled font has and fits its box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/window/Display.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/Framework/UI/LocalizedText.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/TextTable.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ScreenHome.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSkin.h"
#include "game/access/BootedGame.h"
#include "game/data/DataTestSupport.h"
#include "scenes/GameScenes.h"

namespace {

std::shared_ptr<game::TextTable> Shipped() {
    return game::TextTable::Load(engine::FileSystem::AssetPath(game::TextTable::kFileName));
}

TEST(TextTable, EveryKeyIsInEveryLanguage) {
    const auto table = Shipped();
    ASSERT_EQ(table->DefaultLanguage(), "zh");
    ASSERT_TRUE(table->HasLanguage("en"));
    std::set<std::string> all;
    for (const std::string& language : table->Languages())
        for (const std::string& key : table->Keys(language)) all.insert(key);
    ASSERT_FALSE(all.empty());
    for (const std::string& language : table->Languages())
        for (const std::string& key : all)
            EXPECT_NE(table->Find(language, key), nullptr)
                << "\"" << key << "\" has no \"" << language << "\" text";
}

// The default language holds the texts the game showed before it had languages, among them
// the ones whose wording is fixed (the level label, the play-lock counts, the mode words and
// the toasts of a missing rewarded ad).
TEST(TextTable, DefaultTextsAreTheGamesOwn) {
    const auto table = Shipped();
    const std::map<std::string, std::string> fixed = {
        {"ingame.level", "关卡 {0}"},
        {"album.levels", "{0} LEVELS"},
        {"shop.playToEarn", "{0} Levels"},
        {"mode.alphabet", "Alphabet"},
        {"mode.number", "Number"},
        {"mode.collection", "Collection"},
        {"toast.adsNotReady", "Ads not ready yet!"},
        {"toast.noInternet", "No internet connection!"},
        {"settings.sound", "音效"},
        {"settings.music", "音乐"},
        {"settings.leftHanded", "左手模式"},
        {"settings.colorSymbols", "颜色符号"},
    };
    for (const auto& [key, text] : fixed) {
        const std::string* found = table->Find("zh", key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, text) << key;
    }
    EXPECT_EQ(game::TextTable::Fill(*table->Find("zh", "ingame.level"), {"4"}), "关卡 4");
    EXPECT_EQ(game::TextTable::Fill(*table->Find("en", "ingame.level"), {"4"}), "Level 4");
}

TEST(TextTable, FillAndBrokenFiles) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {"关卡 {0}", {"12"}, "关卡 12"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{1} stays", {"a"}, "{1} stays"},
        {"{} {x} {", {"a"}, "{} {x} {"},
        {"no braces", {"a"}, "no braces"},
        {"{0} LEVELS", {"{1}", "z"}, "{1} LEVELS"},  // a value is not filled again
    };
    for (const Case& c : cases) EXPECT_EQ(game::TextTable::Fill(c.pattern, c.args), c.out);

    const char* broken[] = {
        R"([])",
        R"({"languages": [], "texts": {}})",
        R"({"languages": ["zh"], "texts": {}})",
        R"({"languages": ["zh", "zh"], "texts": {"zh": {}}})",
        R"({"languages": ["zh"], "texts": {"zh": {"a": 1}}})",
    };
    for (const char* text : broken) {
        std::string error;
        const game::TextTable table = game::TextTable::FromJson(nlohmann::json::parse(text), error);
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(table.Languages().empty()) << text;
        EXPECT_EQ(table.Get("zh", "settings.title"), "settings.title") << "a key shows itself";
    }
    std::string error;
    const game::TextTable partial =
        game::TextTable::FromJson(nlohmann::json::parse(R"({"languages": ["zh", "en"],
                                  "texts": {"zh": {"a": "甲", "b": "乙"}, "en": {"a": "A"}}})"),
                                  error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(partial.Get("en", "a"), "A");
    EXPECT_EQ(partial.Get("en", "b"), "乙") << "a missing text falls back to the default language";
}

TEST(SystemLanguage, FollowsTheMessageLocaleAndTheTableDecides) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
        {nullptr, nullptr, "zh_TW", "zh"},
        {nullptr, nullptr, "de_DE@euro", "de"},
        {nullptr, nullptr, "EN", "en"},
        {"", "", "en_GB", "en"},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "en"},
        {"C", nullptr, "zh_CN.UTF-8", ""},  // LC_ALL wins even when it names no language
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::LanguageOfEnvironment(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");

    const auto table = Shipped();
    struct Pick {
        const char *choice, *system, *language;
    };
    const Pick picks[] = {
        {"", "", "zh"},     {"", "de", "zh"},   {"", "en", "en"},   {"", "zh", "zh"},
        {"zh", "en", "zh"}, {"en", "zh", "en"}, {"fr", "en", "en"}, {"fr", "", "zh"},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(game::LanguageManager::Resolve(*table, p.choice, p.system), p.language)
            << p.choice << "/" << p.system;
}

// The real game with the locale the test gives it.
class Languages : public gametest::BootedGame {
  protected:
    void TearDown() override {
        Stop();
        unsetenv("LANG");
    }
    void Start(const char* lang = nullptr) {
        if (lang)
            setenv("LANG", lang, 1);
        else
            unsetenv("LANG");
        BootedGame::Start();
    }
    static std::string LevelLabel() {
        auto* screen = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
        return screen && screen->tmpLevel ? screen->tmpLevel->text() : "";
    }
    static std::string SettingsTitle(game::PopupSetting* popup) {
        return popup->_panel->Find("Title")->gameObject()->GetComponent<engine::Text>()->text();
    }
    void Shot(const std::string& name) {
        const char* dirName = std::getenv("COLORGAME_SCREENSHOT_DIR");
        if (!dirName) return;
        engine::SceneRenderer renderer;
        renderer.Render(display->frame());
        EXPECT_TRUE(display->SavePng(std::string(dirName) + "/" + name + ".png"));
    }
};

TEST_F(Languages, TheChoiceIsStoredOnItsOwnAndOutlivesARestart) {
    Start();
    EXPECT_EQ(LevelLabel(), "关卡 1");
    game::PopupSetting* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    const engine::Transform* rows = popup->_btnSound->transform()->parent()->parent();
    ASSERT_EQ(rows->children().size(), 6u);
    EXPECT_EQ(rows->children().back()->gameObject()->name(), "RowLanguage");
    EXPECT_EQ(popup->_txtLanguage->text(), "跟随系统");
    EXPECT_FALSE(game::DataManager::HasData("DataLanguage")) << "nothing stored untouched";

    const std::string user = game::DataManager::Prefs().GetString("DataUser", "");
    popup->_btnLanguage->onClick.Invoke();  // Chinese, chosen
    EXPECT_EQ(popup->_txtLanguage->text(), "中文");
    popup->_btnLanguage->onClick.Invoke();  // English
    engine_->RunFor(0.1f, kDt);
    EXPECT_EQ(popup->_txtLanguage->text(), "English");
    EXPECT_EQ(SettingsTitle(popup), "Settings") << "the open popup follows at once";
    EXPECT_EQ(LevelLabel(), "Level 1") << "and so does the screen under it";
    EXPECT_EQ(game::DataManager::Prefs().GetString("DataUser", ""), user);
    const game::DecodeResult stored =
        game::DecodeStoredText(game::DataManager::Prefs().GetString("DataLanguage", ""));
    ASSERT_TRUE(stored.ok) << stored.reason;
    EXPECT_EQ(stored.json.dump(), R"({"language":"en"})");

    Stop();
    Start("zh_CN.UTF-8");  // the choice outranks the locale
    EXPECT_EQ(LevelLabel(), "Level 1");
    popup = OpenSettings();
    EXPECT_EQ(popup->_txtLanguage->text(), "English");
    popup->_btnLanguage->onClick.Invoke();  // back to following the system
    engine_->RunFor(0.1f, kDt);
    EXPECT_EQ(popup->_txtLanguage->text(), "跟随系统");
    EXPECT_EQ(LevelLabel(), "关卡 1");
    EXPECT_EQ(game::DecodeStoredText(game::DataManager::Prefs().GetString("DataLanguage", ""))
                  .json.dump(),
              R"({"language":""})");
}

TEST_F(Languages, AnEnglishLocaleShowsEnglishWithoutStoringAChoice) {
    Start("en_US.UTF-8");
    EXPECT_EQ(LevelLabel(), "Level 1");
    game::PopupSetting* popup = OpenSettings();
    EXPECT_EQ(SettingsTitle(popup), "Settings");
    EXPECT_EQ(popup->_txtLanguage->text(), "System");
    EXPECT_FALSE(game::DataManager::HasData("DataLanguage"));
}

// Every text shown through the table, on every screen and popup the home scene builds (shown
// or not), in each language: no character lacks a glyph, and the text fits the height of its
// box at the width it wraps to (a second line that spills out of a button shows here).
TEST_F(Languages, EveryShownTextHasItsGlyphsAndFitsItsBox) {
    for (const char* lang : {static_cast<const char*>(nullptr), "en_US.UTF-8"}) {
        SCOPED_TRACE(lang ? lang : "no locale");
        Start(lang);
        // Every screen once, so the texts that screens fill when shown are filled.
        auto* ui = game::UIManager::Instance();
        ui->ShowScreen<game::ScreenSelectLevel>();
        engine_->RunFor(0.5f, kDt);
        Shot(std::string("levellist_") + (lang ? "en" : "zh"));
        ui->ShowScreen<game::ScreenSkin>();
        engine_->RunFor(0.5f, kDt);
        Shot(std::string("shop_") + (lang ? "en" : "zh"));
        ui->ShowScreen<game::ScreenHome>();
        engine_->RunFor(0.5f, kDt);
        Shot(std::string("home_") + (lang ? "en" : "zh"));
        ui->ShowScreen<game::ScreenInGame>();
        OpenSettings();
        Shot(std::string("settings_") + (lang ? "en" : "zh"));

        int checked = 0;
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
            const auto* localized = text->gameObject()->GetComponent<game::LocalizedText>();
            auto* rect = dynamic_cast<engine::RectTransform*>(text->transform());
            if (!localized || !rect || text->text().empty()) continue;
            engine::TextParams p;
            p.text = text->text();
            p.rich = text->richText;
            p.bold = text->bold;
            p.pixelSize = text->fontSize;
            p.boxWidth = rect->rect().width;
            p.boxHeight = rect->rect().height;
            p.alignment = text->alignment;
            const engine::TextMetrics m = engine::MeasureText(p);
            EXPECT_EQ(m.unknownGlyphs, 0) << localized->Key() << ": \"" << p.text << "\"";
            EXPECT_LE(m.height, p.boxHeight * 1.15f)
                << localized->Key() << ": \"" << p.text << "\" takes " << m.lines
                << " lines in a box " << p.boxWidth << "x" << p.boxHeight;
            ++checked;
        }
        EXPECT_GT(checked, 30);
        Stop();
    }
}

// Every text of every language, not only those on screen: the bundled font draws them all.
TEST(TextTable, TheBundledFontDrawsEveryText) {
    const auto table = Shipped();
    for (const std::string& language : table->Languages())
        for (const std::string& key : table->Keys(language)) {
            engine::TextParams p;
            p.text = *table->Find(language, key);
            const engine::TextMetrics m = engine::MeasureText(p);
            EXPECT_EQ(m.unknownGlyphs, 0) << language << " " << key << ": \"" << p.text << "\"";
        }
}

}  // namespace
