// The I/N questions with the mouse: every question of korvalis, whatever
// its spelling, takes a click on its I or N as that key; a left click beside
// it answers nothing; the right button is Esc (N). The exit question
// answered by a click saves as the I key does.
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/screen/hint_mouse.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/screen/message_window.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;
using headless::after;
using headless::click_at;

// The screen column of `answer` ("I" or "N") in a question shown on `row`,
// found from the text as the description spells it.
int answer_column(const std::string& text, char answer) {
    const size_t open = text.rfind('(');
    const size_t at = text.find(answer, open);
    return static_cast<int>((80 - text.size()) / 2 + 1 + at);
}

class MouseQuestions : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        take_hint_row_clicks();  // as the program's start does
    }

    // The question shown on row 12 and answered by `script`: the code
    // wait_yes_no ends with (0: it was still waiting when the script ended).
    static uint8_t answered(const std::string& text, std::initializer_list<headless::ScriptKey> script) {
        show_message(text, 12, 4, 14, 15);
        headless::push(script);
        try {
            wait_yes_no();
        } catch (const headless::ScriptEnded&) {
            return 0;
        }
        return last_key.code;
    }
};

TEST_F(MouseQuestions, EveryQuestionTakesAClickOnItsIOrNAndNothingBesideIt) {
    const std::vector<std::string> questions = {
        std::string(st::changed_on_disk),
        std::string(st::delete_question),  // "(I/N)"
        std::string(st::overwrite_question),
        "\"KONYV\"" + std::string(st::form_not_saved),
        "\"KONYV\"" + std::string(st::form_deleted),
        "\"KONYV\"" + std::string(st::data_not_saved),
        "\"KONYV\"" + std::string(st::data_deleted),
        std::string(EditingTexts::delete_question),  // "(I \ N)"
        std::string(EditingTexts::delete_all_question),
        IoErrorMessages::dialog_text(150),
    };
    for (const std::string& q : questions) {
        SCOPED_TRACE(q);
        EXPECT_EQ(answered(q, {click_at(answer_column(q, 'I'), 12)}), 'I');
        EXPECT_EQ(answered(q, {click_at(answer_column(q, 'N'), 12)}), 'N');
        // Beside the window, on its frame, on the text: nothing, the
        // question still waits (and then takes the key).
        EXPECT_EQ(answered(q, {click_at(40, 20)}), 0);
        EXPECT_EQ(answered(q, {click_at(last_message.left, 12), click_at(last_message.text_column, 12),
                               after(600, headless::key('i'))}),
                  'I');
        EXPECT_EQ(answered(q, {headless::right_click_at(40, 20)}), 'N');
    }
}

TEST_F(MouseQuestions, TheExitQuestionAnsweredByAClickSavesAsTheKeyDoes) {
    struct Run {
        std::string screen, file;
        bool unsaved = false;
        std::vector<std::pair<int, uint32_t>> tones;
    };
    auto exit_with = [this](headless::ScriptKey answer) {
        DatabaseGuard::release();
        load_konyv(numbered(3));
        Database::rows[1].at(1) = 'X';
        Database::data_changed = true;
        headless::clear_tones();
        headless::push(after(200, answer));
        run([] { unsaved_change_questions(); });
        Run r{headless::screen_utf8(), get("KONYV.KDT"), Database::data_changed, {}};
        for (const headless::Tone& t : headless::tones()) r.tones.emplace_back(t.freq_hz, t.ms);
        return r;
    };
    // The question of the data on row 9; its hint row reads "I-igen, N-nem".
    const std::string question = "\"KONYV\"" + std::string(st::data_not_saved);
    struct Case {
        const char* name;
        uint8_t key;
        headless::ScriptKey click;
    };
    const Case cases[] = {
        {"the I of the question", 'I', click_at(answer_column(question, 'I'), 9)},
        {"the N of the question", 'N', click_at(answer_column(question, 'N'), 9)},
        {"I-igen in the hint row", 'I', click_at(1, 25)},
        {"the words of N-nem in the hint row", 'N', click_at(11, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run by_key = exit_with(headless::key(c.key));
        const Run by_click = exit_with(c.click);
        EXPECT_EQ(by_click.unsaved, c.key == 'N');
        EXPECT_EQ(by_click.unsaved, by_key.unsaved);
        EXPECT_EQ(by_click.file, by_key.file);
        EXPECT_EQ(by_click.screen, by_key.screen);
        EXPECT_EQ(by_click.tones, by_key.tones);
    }
    EXPECT_NE(exit_with(click_at(answer_column(question, 'I'), 9)).file.find('X'), std::string::npos)
        << "the changed row is on disk";
}

}  // namespace
}  // namespace storage_test
