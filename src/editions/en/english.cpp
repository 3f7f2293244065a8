// English text set of the manual.
//
// Each body is put together from one literal per title, paragraph or change line, with
// every line break written out, so that the layout of a page can be read straight from
// the source: a CRLF on a line of its own is a blank line. Paragraphs hold no line break.
// The three typographic apostrophes (\u2019) are deliberate; every other apostrophe is
// plain ASCII.

#include "editions/text_set.h"

#include <string_view>

// Captions break their lines with CR LF.
#define CRLF u"\r\n"

// The texts keep the line breaks they are written with, one literal per line of a page.
// clang-format off

namespace {

constexpr std::u16string_view welcome_body =
    u"Thank you for reading this manual, and welcome to Vokalo, a free little program made to help the game\u2019s fans build their own modifications of it. Vokalo generates lip-sync files, which the game uses to keep a character's mouth moving in step with its speech. The game runs just fine without them, but then the lips flap about out of step with the words, like a badly dubbed kung-fu film. Making these files by hand is slow and fiddly work, so Vokalo is meant for everyone who lacks the time or the skill (or the patience) to do it the hard way. Before you start using the tool, please take a few minutes to read the introductory topics and the Quick Tips; they will save you a lot of head-scratching later on. To reach a topic, simply click its heading at the top of this window.";

// The view holds only a pointer and a length. What it points to is a string literal, which lives
// as long as the program, so a copy of the view stays valid too and nothing has to be freed. Text
// put together at run time could not take its place without an owner that lives as long. The page
// is one paragraph with no closing break.
constexpr std::u16string_view installation_body =
    u"If you can read this page, Vokalo has been installed correctly. So what are you still doing here? Go on, load a file and start lip-syncing! ;-)";

// Every entry is a title line, a text line and a blank line: the CRLF after the text ends that
// line, and the CRLF standing alone makes the empty one. Keep a blank between a closing quote and
// CRLF. Written without it, the compiler takes the name for a literal suffix and does not expand
// the macro. "Generate File" and "Exit" are mentioned by name in quick_tips1_body, so renaming
// either button means editing that text as well.
constexpr std::u16string_view interface1_body =
    u"Load File" CRLF
    u"Browse your drives and folders to choose the speech file(s) you want to use." CRLF
    CRLF
    u"Generate File" CRLF
    u"Only available when a wave file is loaded and its compression format is supported. Generates the lip-sync file(s) from the chosen file(s), using whichever settings are currently in effect." CRLF
    CRLF
    u"Play File" CRLF
    u"Only available when a wave file is loaded, whatever its compression. Plays the chosen file so you can hear it." CRLF
    CRLF
    u"Greek / Spanish / German / English" CRLF
    u"Steps through the four languages of Vokalo. Each click switches all captions, message boxes and debug messages to the next language. Sorry, there's no translated manual yet, so you're stuck with this one. The language you choose is saved and used the next time you start Vokalo." CRLF
    CRLF
    u"Manual" CRLF
    u"Opens the manual you are reading." CRLF
    CRLF
    u"Exit" CRLF
    u"Closes Vokalo and saves your current settings for you.";

// The blank at the end of "Noisy Settings " belongs to the title, and the closing
// blank line is intended.
constexpr std::u16string_view interface2_body =
    u"Normal Settings" CRLF
    u"Sensitivity 15, filter 50. Recommended for most of your sound sources." CRLF
    CRLF
    u"Noisy Settings " CRLF
    u"Sensitivity 23, filter 75. Use this to try out poor, noisy recordings, the kind that sound like they were made in a washing machine during a thunderstorm. And please, never put audio like that into your own mod!" CRLF
    CRLF
    u"Accurate Settings" CRLF
    u"Sensitivity 4, filter 25. Meant for studio-quality recordings that come close to the game's own audio. If your speech sounds that clean, this preset will give great results." CRLF
    CRLF
    u"Custom Settings" CRLF
    u"Set the sensitivity and the filter any way you like. Some experimenting may be needed; check Sensitivity and Filter on the next page." CRLF
    CRLF;

// The Speech ID method is named after the game's speaker_quote file names; the v0.93
// notes on History Page Three use the same name, so the two change together. The
// closing blank line is intended.
constexpr std::u16string_view interface3_body =
    u"Sensitivity" CRLF
    u"Rule number one: the lower the sensitivity, the more accurate it gets." CRLF
    u"Rule number two: never, ever set it anywhere near 30. You've been warned." CRLF
    u"So what is it, exactly? The sensitivity is the largest difference from absolute silence that a byte may show and still be counted as silence. With a very low value, only bytes that are very, very close to absolute silence count as silent; with a high value, most of the bytes in your file will count as silent, and your poor character will rarely open its mouth at all." CRLF
    CRLF
    u"Filter" CRLF
    u"The minimum length of a silence, in milliseconds. A low value yields lots of short silences, a high value only very few long ones. Pick a value in between." CRLF
    CRLF
    u"Single File Method" CRLF
    u"Generates only the file now open." CRLF
    CRLF
    u"Speech ID Method" CRLF
    u"The game names its speech files after a three-digit speaker number and a three-digit quote number, joined by an underscore. This method generates lip-sync files for every file in the folder that fits this pattern, without loading each one. For example, 004_017.wav is quote 17 of speaker 4, and it will be processed, while hello.wav will be skipped. Be warned: the format is not checked, so if a compressed file is among them, you'll get a useless lip-sync file for it." CRLF
    CRLF
    u"Entire Folder Method" CRLF
    u"Like the previous method, except that each wave file in the folder is loaded." CRLF
    CRLF;

// The last entry ends without a CRLF, whereas interface2_body and interface3_body close with a
// blank line; a further entry here needs a CRLF after the present last text and another on its own
// line. "Double speed" is written with a small s here but as "Double Speed" in quick_tips1_body,
// so search without regard to case when renaming it. "Allow Multitasking" also occurs in
// quick_tips2_body and history4_body.
constexpr std::u16string_view interface4_body =
    u"Allow Multitasking" CRLF
    u"Your computer stays usable for other things while lip-sync files are generated, but generating takes longer." CRLF
    CRLF
    u"Notify when done" CRLF
    u"Plays a sound when processing is complete. If Vokalo's own sound file has gone missing from its folder, a plain system chime plays instead." CRLF
    CRLF
    u"Double speed" CRLF
    u"Almost twice the speed, in exchange for just slightly lower accuracy.";

constexpr std::u16string_view quick_tips1_body =
    u"Loading Files" CRLF
    u"Vokalo loads any wave file, whatever its extension, because it checks what is inside the file and doesn\u2019t care what the file is called. So if a wave file has been given some other extension, say .snd or .xyz, it will still load just fine, with no need to rename it. Handy if somebody got creative with file names." CRLF
    CRLF
    u"Compressions" CRLF
    u"Lip-sync files can only be generated from uncompressed (PCM) sources. When you load a wave file, Vokalo recognises its compression type and shows it with the file details, but it can\u2019t decode compressed audio, so Generate File stays unavailable for compressed files. If you plan to use compressed speech in your modification, the trick is really quite simple: generate the lip-sync files from the uncompressed recordings first, and compress the audio afterwards. Reading compressed formats directly is beyond what the tool can do for now, although it might turn up in a future version if enough people ask for it (and if I ever find the time)." CRLF
    CRLF
    u"Saving Settings" CRLF
    u"Your settings are saved whenever you leave Vokalo through its own Exit button, but not if you close the window with the close box (the little X) in the title bar. So always remember to use Exit, or you will be setting everything up all over again next time." CRLF
    CRLF
    u"Double Speed" CRLF
    u"Double speed reads every other byte (read one, skip one), so it generates about twice as fast, with very little loss of accuracy. In practice you will hardly ever see the difference in the finished lip-sync files, but you will certainly notice the time saved. Recommended!";

// Only one CRLF stands between the instructions for opening a file and the author's note, so the
// note starts on a new line but stays part of the Automatic File Loading entry. A second CRLF
// would make it look like an entry without a title. The 70% means that a job of ten minutes takes
// about seventeen; the German tips repeat the figure in their own literal.
constexpr std::u16string_view quick_tips2_body =
    u"Allow Multitasking" CRLF
    u"This option is only worth using when you really need your computer for other work while generating and time doesn't matter to you. In general it's not advised (unless you own a 10 GHz processor, in which case please send it to me). It adds about 70% to the time taken." CRLF
    CRLF
    u"Automatic File Loading" CRLF
    u"You can open a wave file with Vokalo straight from Windows Explorer: right-click on the file, choose Open With, and pick Vokalo from the list of programs (click Other... to go and find Vokalo.exe yourself if it's not listed there). Vokalo will then start up, load the file and, if your settings say so, go straight on to generate its lip-sync file, all without you having to lift another finger." CRLF
    u"A note from the author: I had also planned to let you start Vokalo with a plain double-click on a wave file, but I left that out because it clashed with the routine that restores your settings at start-up. Besides, your media player would probably have been quite upset about it.";

// The whole page is one paragraph that retells the version lists of the three pages after it, so
// the two accounts have to be kept in step. The sliders that replaced the text boxes, for
// instance, appear both here and under v0.9 in history3_body. The Speech ID and Entire Folder
// methods are named here too, so a rename has to reach this text as well as interface3_body and
// history3_body.
constexpr std::u16string_view history1_body =
    u"Vokalo started its life under the name Pelori. That name did not last very long, though, and was soon changed to the one you know today. Pelori was really just a first attempt, and the first version worth talking about was v0.8, which was already far ahead of Pelori in every way: it was the first version with an interface you could look at without wincing, and it was released as a beta to a handful of brave souls. In the versions that followed, the warning system was thrown out, the text boxes were replaced by sliders, which are a lot friendlier to use, and the code got a good deal faster thanks to a number of speed fixes. Then, following an idea from my tester, the Speech ID and Entire Folder methods were added, so that whole batches of files could be done in one go, along with a routine that saves your settings automatically and a handful of easter eggs, most of which were removed again later (sorry). Next came v0.94, which, looking back, was a rather silly effort: it was meant to cure an initialisation fault, but I had completely misjudged what was causing it, so it changed almost nothing. The fault was finally removed for good in v0.99, which also brought the option to allow multitasking and a notice when generating is complete. It was numbered 0.99 and not 1.00 because version 1.00 had to wait until the multi-language support was complete. After that came automatic loading, which slowed the code down a little, so double speed was added to make up for it. The file details were made to refresh properly when several files are loaded, and the debug screen and a logging script were added to help track down problems. Then came the icons, the splash screens and finally the manual you are reading now. In the end I released it as v1.20 instead of v1.00, because all those additions together were worth a lot more than a step of 0.01.";

// The row of tildes under a title has one tilde per character, blanks included: six for "Pelori",
// and eleven for "Vokalo v0.8", which is six letters, a blank and four more characters. A changed
// title needs a changed row. Two lone CRLFs after the last line of a version leave two blank lines
// before the next one, while entries on the interface pages are parted by one.
constexpr std::u16string_view history2_body =
    u"Pelori" CRLF
    u"~~~~~~" CRLF
    u"First attempt" CRLF
    u"Worked with 8-bit mono only" CRLF
    u"Not published" CRLF
    CRLF
    CRLF
    u"Vokalo v0.8" CRLF
    u"~~~~~~~~~~~" CRLF
    u"Vokalo comes to life..." CRLF
    u"Greek and Spanish support added" CRLF
    u"Fully working in mono and stereo, 8-bit or 16-bit" CRLF
    u"Progress bar added" CRLF
    u"Sensitivity controls improved and made easier" CRLF
    u"Warning system added" CRLF
    u"Tool tips added" CRLF
    u"Loading no longer depends on the extension";

// The page carries on where history2_body stops, after v0.8, and history4_body takes over with
// v0.99. No version is split between two pages, so a page can be edited without regard to the
// layout of its neighbours. The v0.93 line spells both method names exactly as the titles in
// interface3_body do, with the word Method after each. Only v0.9 has a row of four tildes; the two
// longer numbers have five.
constexpr std::u16string_view history3_body =
    u"v0.9" CRLF
    u"~~~~" CRLF
    u"Speed improved by 15-30%" CRLF
    u"Text boxes replaced by nice sliders" CRLF
    u"Warning system killed" CRLF
    u"Multi-language support not ready" CRLF
    u"Not released" CRLF
    CRLF
    CRLF
    u"v0.93" CRLF
    u"~~~~~" CRLF
    u"Added: Speech ID Method and Entire Folder Method" CRLF
    u"Counter for generating time added" CRLF
    u"Routine to auto-save the settings added" CRLF
    u"Minor fault fixed" CRLF
    u"Easter eggs introduced" CRLF
    CRLF
    CRLF
    u"v0.94" CRLF
    u"~~~~~" CRLF
    u"Same as v0.93, with two more lines of code" CRLF
    u"Interface improved (a little, honestly)";

// The order of the lines carries meaning. "This made the speed measurement more precise" refers to
// the line about file details directly above it, and "that slightly lower speed" refers to the
// automatic loading listed before it, which history1_body says slowed the code down. A line put
// between such a pair would change the sense. Anything added after the last line needs a CRLF
// there first, or the two run together.
constexpr std::u16string_view history4_body =
    u"v0.99" CRLF
    u"~~~~~" CRLF
    u"Initialisation fault removed (found by my tester)" CRLF
    u"Another minor fault fixed (which you will hardly have noticed)" CRLF
    u"Allow Multitasking option added" CRLF
    u"Optional notice on completion added" CRLF
    u"Something added to stop someone from doing something... :)" CRLF
    CRLF
    CRLF
    u"v1.20" CRLF
    u"~~~~~" CRLF
    u"First Public Release" CRLF
    u"File details now refresh when you load several files in a row" CRLF
    u"This made the speed measurement more precise" CRLF
    u"Logging feature added" CRLF
    u"Debug mode added" CRLF
    u"Automatic loading and generating of WAV files" CRLF
    u"Double speed added to compensate for that slightly lower speed" CRLF
    u"Splash screen while Vokalo is starting" CRLF
    u"Icons added" CRLF
    u"The manual written (phew)" CRLF
    u"Multi-language support complete (yay)";

// The blank that opens the credits is part of the text.
constexpr std::u16string_view credits_body =
    u" Vokalo and this manual were designed and programmed by me, Stormwalker. No outside interface or library of any kind was used, so every single line of code is my own work. Vokalo was written in plain ANSI C89." CRLF
    CRLF
    CRLF
    u"Translations" CRLF
    u"German by Dorlanne" CRLF
    CRLF
    CRLF
    u"Thanks to my family for putting up with me, to my pets for walking across the keyboard at the worst possible moment, to my computer for crashing only three times a day, and to all my friends for pretending to be so interested. Thanks also to all the bugs I met along the way; without you this tool would have been finished months ago. Special thanks go to Grimbolt, Nyxie, DeadPixel and Mr. Fuzz, for reasons they know best. And finally, thanks to coffee, the real author of this tool." CRLF
    CRLF
    u"A big, serious thank you to my tester for all the testing, the ideas and the help with the programming. Without you, Vokalo would likely still be named Pelori!";

} // namespace

// Six topic captions stand for thirteen pages, since Interface and History have four pages each
// and Quick Tips has two. Counted from zero, the topics therefore begin at pages 0, 1, 2, 6, 8 and
// 12, and a page added in the middle moves every later start. The German set lists its pages in
// the same order. The footer is two lines, each ended by CR LF, and the blanks around the second
// line are part of the text.
const editions::TextSet editions::english = {
    .language = "en",
    .window_caption = u"Pagewise",
    .topic_captions = {{
        u"Welcome",
        u"Installation",
        u"Interface",
        u"Quick Tips",
        u"Vokalo History",
        u"Credits",
    }},
    .next_caption = u"NEXT PAGE >>",
    .previous_caption = u"<< PREVIOUS PAGE",
    // "Octomber" is the footer's own spelling and stays.
    .footer_caption = u"Vokalo designed by Stormwalker." CRLF u" Released Octomber 2002 " CRLF,
    .startup_body = welcome_body,
    .pages = {{
        {u"Welcome Page", welcome_body},
        {u"Installation", installation_body},
        {u"Interface Description", interface1_body},
        {u"Interface Description Page Two", interface2_body},
        {u"Interface Description Page Three", interface3_body},
        {u"Interface Description Page Four", interface4_body},
        {u"Quick Tips", quick_tips1_body},
        {u"Quick Tips Page Two", quick_tips2_body},
        {u"Vokalo History", history1_body},
        {u"Vokalo History Page Two", history2_body},
        {u"Vokalo History Page Three", history3_body},
        {u"Vokalo History Page Four", history4_body},
        {u"Credits", credits_body},
    }},
    .next_rect = {7920, 6720, 1215, 255},
    .body_rect = {480, 1440, 8655, 4815},
    .identity = {
        .company_name = "No Company",
        .product_name = "Pagewise",
        .file_version = "1.00",
        .product_version = "1.00",
        .internal_name = "Pagewise",
        .original_filename = "Pagewise.exe",
    },
};

#undef CRLF
