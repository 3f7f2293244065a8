// German text set of the manual.
//
// The German texts are plain ASCII on purpose: an umlaut is written as its bare vowel and a
// sharp s as '?'. The only exceptions are the two low-9 quotation marks (\u201A) that open
// the quoted words in the notification paragraph; each is closed by a plain apostrophe.
//
// Each body is put together from one literal per title, paragraph or change line, with
// every line break written out, so that the layout of a page can be read straight from the
// source: a u"\r\n" on a line of its own is a blank line. Paragraphs hold no line break.

#include "editions/text_set.h"

#include <string_view>

// The texts keep the line breaks they are written with, one literal per line of a page.
// clang-format off

// The welcome text is shown in two forms: as two lines in the body label's designed caption,
// and as one paragraph, its halves joined by a blank, on the Welcome page. Both are built
// from these halves so that the two forms cannot drift apart.
#define GERMAN_WELCOME_PART_ONE \
    u"Danke, da? du dir die Zeit nimmst, dieses Handbuch zu lesen. Vokalo ist ein kostenloses Programm, das allen Fans des Spiels helfen soll, ihre eigenen Modifikationen zu erstellen, und es wurde geschrieben, um die Mod-Gemeinde zu unterstutzen."
// Both halves are macros and not views because the compiler joins only adjacent string literals; a
// std::u16string_view cannot be glued to its neighbour that way. This half opens with a word and
// closes with a full stop, and carries neither a blank nor a line break at its ends: startup_body
// and welcome_body each supply their own joint. A break or blank added at the edge of either half
// would therefore show up in both forms. The u prefix has to stay, since a half with another
// prefix would not join with the UTF-16 pieces around it.
#define GERMAN_WELCOME_PART_TWO \
    u"Vokalo erzeugt Lip-Sync-Dateien, die das Spiel braucht, um die Sprachausgabe mit den Mundbewegungen abzustimmen. Naturlich lauft das Spiel auch ohne diese Dateien, aber dann bewegen sich die Lippen vollig unabhangig vom Gesprochenen, und das sieht ungefahr so uberzeugend aus wie ein schlecht synchronisierter Kung-Fu-Film. Man kann die Dateien auch von Hand erstellen, aber dafur braucht man viel Zeit, Geduld und ein gutes Gehor. Vokalo ist fur alle gedacht, denen die Zeit oder das Konnen dafur fehlt. Bevor du loslegst, lies bitte die einfuhrenden Themen und vor allem die Tips durch, denn sie ersparen dir eine Menge Arger. Um zu einem Thema zu gelangen, klicke einfach oben auf die passende Uberschrift."

namespace {

// Each half gets its own CR LF, the last one too, so this text ends with a line break while
// welcome_body does not. The four pieces become a single literal before the view is made, and the
// view takes its length by counting up to the terminating null. A null character written into one
// of the halves would silently cut off everything after it. In the text set below, the left side
// of .startup_body = startup_body names the member and the right side names this constant.
constexpr std::u16string_view startup_body =
    GERMAN_WELCOME_PART_ONE u"\r\n"
    GERMAN_WELCOME_PART_TWO u"\r\n";

// The blank between the halves is needed because part one ends in a full stop and part two begins
// with a word at once: without it the joint would read "unterstutzen.Vokalo". There is no closing
// break, so this text is three code units shorter than startup_body, with one blank in place of
// two CR LF pairs. It is the body of the first page only. A wording change belongs in the macros,
// and a change that concerns only the layout of the page belongs here.
constexpr std::u16string_view welcome_body =
    GERMAN_WELCOME_PART_ONE u" "
    GERMAN_WELCOME_PART_TWO;

// The page is a single paragraph, so the literal has no break inside and none at its end. The
// English text set uses the same constant names for its own bodies. The unnamed namespace keeps
// each set of names local to its source file, so the two cannot clash when the program is linked,
// and only the finished text set is visible outside. A new body should go inside the same
// namespace for that reason.
constexpr std::u16string_view installation_body =
    u"Falls du diese Seite lesen kannst, hast du Vokalo richtig installiert. :-)";

// The blanks that end the texts of the last two sections belong to the texts.
constexpr std::u16string_view interface1_body =
    u"Datei Laden" u"\r\n"
    u"Damit durchsuchst du deine Laufwerke und wahlst die gewunschte(n) Sprachdatei(en)." u"\r\n"
    u"\r\n"
    u"Datei Erstellen" u"\r\n"
    u"Steht nur zur Verfugung, wenn eine Wave-Datei geladen ist und ihr Kompressionsformat unterstutzt wird. Erzeugt dann aus der gewahlten Datei bzw. den gewahlten Dateien mit den momentanen Einstellungen die passenden Lip-Sync-Dateien." u"\r\n"
    u"\r\n"
    u"Datei abspielen" u"\r\n"
    u"Steht nur zur Verfugung, wenn eine Wave-Datei geladen ist, ganz egal mit welcher Kompression sie vorliegt. Spielt die gewahlte Datei ab." u"\r\n"
    u"\r\n"
    u"Greek / Spanish / German / English" u"\r\n"
    u"Schaltet der Reihe nach zwischen den vier Sprachen von Vokalo um. Dabei werden alle Beschriftungen, Textfelder und Debugmeldungen in der gewahlten Sprache angezeigt. Die eingestellte Sprache wird abgespeichert und beim nachsten Programmstart wieder verwendet." u"\r\n"
    u"\r\n"
    u"Zidudazo" u"\r\n"
    u"Offnet die Datei, die du gerade liest. " u"\r\n"
    u"\r\n"
    u"Programm Verlassen" u"\r\n"
    u"Beendet Vokalo und speichert die aktuellen Einstellungen. ";

// The closing blank line is intended.
constexpr std::u16string_view interface2_body =
    u"Standard Einstellungen" u"\r\n"
    u"Sensitivitat 15, Filter 50. Diese Einstellung wird fur die meisten Aufnahmen empfohlen." u"\r\n"
    u"\r\n"
    u"Laute Einstellungen" u"\r\n"
    u"Sensitivitat 23, Filter 75. Damit kannst du schlechte, verrauschte Aufnahmen ausprobieren, zum Beispiel solche, die mit einem Mikrofon aus dem Supermarkt neben einem laufenden Staubsauger entstanden sind. Bitte tu uns allen einen Gefallen und bau so etwas nie in deine Modifikation ein!" u"\r\n"
    u"\r\n"
    u"Genaue Einstellungen" u"\r\n"
    u"Sensitivitat 4, Filter 25. Diese Einstellung ist fur Aufnahmen in Studioqualitat gedacht, die dem Originalton des Spiels sehr nahe kommen. Je sauberer die Aufnahme ist, desto besser passen die Lippen zum Gesagten." u"\r\n"
    u"\r\n"
    u"Benutzerdefinierte Einstellungen" u"\r\n"
    u"Hier kannst du Sensitivitat und Filter ganz nach Belieben einstellen. Eventuell mu?t du dazu ein wenig experimentieren. Naheres findest du unter den Punkten Sensitivitat und Filter." u"\r\n"
    u"\r\n";

// 'Spielname' is the name of the game-format method in the v0.93 notes on page 3 of the
// history as well, so a new name has to go into both places. Its title has two blanks after
// the hyphen, its neighbours one. The blank that ends the third sensitivity paragraph
// belongs to it.
constexpr std::u16string_view interface3_body =
    u"Sensitivitat" u"\r\n"
    u"Regel Nummer eins: Je niedriger die Sensitivitat, desto praziser die Ergebnisse." u"\r\n"
    u"Regel Nummer zwei: Stell die Sensitivitat nie, aber auch wirklich nie, in die Nahe von 30!" u"\r\n"
    u"Die Sensitivitat gibt an, wie stark ein Byte maximal von der absoluten Stille abweichen darf, damit es noch als Stille zahlt. Jedes Byte einer Wave-Datei beschreibt die Auslenkung der Schallwelle in einem winzigen Moment, und absolute Stille ist genau die Mittellage. Bei einem sehr niedrigen Wert gelten nur Bytes, die ganz nahe an dieser Stille liegen, als still, bei einem hohen Wert dagegen die meisten Bytes. Dann zahlen sogar leise Silben als Pause. " u"\r\n"
    u"\r\n"
    u"Filter" u"\r\n"
    u"Gibt in Millisekunden an, wie lange eine Stille mindestens sein mu?, damit sie als Stille erkannt wird. Ein niedriger Wert ergibt sehr viele Pausen, ein hoher Wert nur ganz wenige." u"\r\n"
    u"\r\n"
    u"'Einzelne Datei' - Methode" u"\r\n"
    u"Erzeugt nur die eben geladene Datei." u"\r\n"
    u"\r\n"
    u"'Spielname' -  Methode" u"\r\n"
    u"Die Sprachdateien des Spiels sind nach einem festen Schema benannt: eine dreistellige Sprechernummer und eine dreistellige Satznummer, verbunden durch einen Unterstrich. Diese Methode erzeugt Lip-Sync-Dateien fur alle Dateien im Verzeichnis, die dem Schema entsprechen, ohne da? du jede einzeln laden mu?t. Ein Beispiel: 012_034.wav ist der 34. Satz von Sprecher Nummer 12. Liegen 012_001.wav bis 012_034.wav im Verzeichnis, werden alle 34 auf einmal bearbeitet. Achtung: Das Format wird dabei nicht uberpruft! Ist eine komprimierte Datei darunter, wird die daraus erzeugte Lip-Sync-Datei unbrauchbar." u"\r\n"
    u"\r\n"
    u"'Gesamtes Verzeichnis' - Methode" u"\r\n"
    u"Genau wie die vorherige Methode, au?er da? hierbei jede Wave-Datei im Verzeichnis geladen wird.";

constexpr std::u16string_view interface4_body =
    u"Multitasking zulassen" u"\r\n"
    u"Dein Computer bleibt benutzbar, wahrend die Lip-Sync-Dateien erstellt werden, so da? du nebenher etwas anderes tun kannst. Dafur dauert die Erstellung langer." u"\r\n"
    u"\r\n"
    u"Nach Beendigung benachrichtigen" u"\r\n"
    u"Sobald die Bearbeitung abgeschlossen ist, spielt Vokalo einen kurzen Sound ab. Fehlt die Datei \u201Afertig.wav' in seinem Programmordner, ertont stattdessen ein schlichtes \u201APling'." u"\r\n"
    u"\r\n"
    u"Doppelte Geschwindigkeit" u"\r\n"
    u"Nahezu doppelte Geschwindigkeit bei nur minimal geringerer Genauigkeit. Absolut zu empfehlen!";

// The blank that ends the double-speed text belongs to it.
constexpr std::u16string_view quick_tips1_body =
    u"Dateien laden" u"\r\n"
    u"Vokalo ladt jede Wave-Datei, egal, welche Endung sie hat. Das Programm pruft namlich nicht die Dateiendung, sondern den Inhalt der Datei selbst. Wenn du also eine Wave-Datei z.B. in 'sprache.abc' umbenannt hast, wird sie trotzdem ganz normal geladen. Das ist praktisch, wenn ein Programm seine Sprachdateien mit einer eigenen Endung speichert." u"\r\n"
    u"\r\n"
    u"Kompressionen" u"\r\n"
    u"Lip-Sync-Dateien konnen nur aus unkomprimierten Quellen erzeugt werden, also aus Wave-Dateien im PCM-Format. Vokalo erkennt zwar, mit welcher Kompression eine Datei gespeichert wurde (z.B. ADPCM oder MP3), kann sie aber nicht entschlusseln. Deshalb ist 'Datei Erstellen' bei komprimierten Dateien nicht verfugbar. Um die Stille in einer Aufnahme zu finden, mu? Vokalo jedes Byte der Rohdaten lesen konnen, und bei komprimierten Daten hat ein Byte mit der Lautstarke nichts mehr zu tun. Mein Tip: Erzeuge zuerst die Lip-Sync-Dateien aus den unkomprimierten Aufnahmen und komprimiere die Sprachdateien erst danach, wenn du Platz sparen willst. Komprimierte Formate selbst zu lesen, ubersteigt die Fahigkeiten von Vokalo momentan leider noch, vielleicht klappt das ja in einer spateren Version." u"\r\n"
    u"\r\n"
    u"Einstellungen speichern" u"\r\n"
    u"Vokalo speichert deine Einstellungen jedesmal automatisch, wenn du das Programm uber die eigene Schaltflache 'Programm Verlassen' beendest. Schlie?t du das Fenster dagegen uber das kleine Kreuz oben rechts in der Titelleiste, werden die Einstellungen nicht gespeichert, und alle Anderungen seit dem letzten Start sind beim nachsten Mal verloren." u"\r\n"
    u"\r\n"
    u"Doppelte Geschwindigkeit" u"\r\n"
    u"Bei doppelter Geschwindigkeit liest Vokalo nur jedes zweite Byte der Datei: eines lesen, eines uberspringen, eines lesen, eines uberspringen und so weiter. Dadurch geht die Erstellung ungefahr doppelt so schnell, und die Genauigkeit leidet kaum darunter, weil sich die Lautstarke von Byte zu Byte meist nur wenig andert. Ich empfehle dir daher, diese Option immer angeschaltet zu lassen. ";

// The first entry puts a figure on what interface4_body says only in words, that generating takes
// longer with multitasking: at about 70% more, a run of ten minutes becomes one of about
// seventeen. The English tips give the same figure in a literal of their own, so a new value has
// to be entered in both languages. The quoted menu and button names stand between plain
// apostrophes, which need no escape inside a literal; a double quote would need a backslash. The
// last paragraph has no closing break.
constexpr std::u16string_view quick_tips2_body =
    u"Multitasking zulassen" u"\r\n"
    u"Diese Option lohnt sich nur, wenn du den Computer wahrend der Erstellung fur andere Dinge brauchst und es dir auf die Zeit nicht ankommt. Im allgemeinen rate ich davon ab, es sei denn, du hast einen 100-GHz-Prozessor im Keller stehen. Mit Multitasking dauert die Erstellung namlich etwa 70% langer." u"\r\n"
    u"\r\n"
    u"Automatisches Laden von Dateien" u"\r\n"
    u"Du kannst eine Wave-Datei direkt mit Vokalo offnen, ohne das Programm erst starten zu mussen. Klicke dazu im Explorer mit der rechten Maustaste auf die Datei und wahle 'Offnen mit...'. Wahle in der Liste Vokalo aus; steht es dort noch nicht, klicke auf 'Andere...' und suche die Datei Vokalo.exe im Verzeichnis, in das du das Programm installiert hast. Vokalo startet dann, ladt die Datei automatisch und erzeugt, je nachdem, was in den Einstellungen festgelegt ist, gleich im Anschlu? auch die Lip-Sync-Datei. Eigentlich wollte ich, da? man Vokalo auch einfach per Doppelklick auf eine Wave-Datei starten kann. Das habe ich aber wieder herausgenommen, weil es sich mit dem Wiederherstellen der gespeicherten Einstellungen beim Start gebissen hat und nur Unsinn herauskam. Vielleicht bekomme ich das in einer spateren Version noch hin.";

// This is the prose account of what history2_body, history3_body and history4_body list by
// version, so a corrected fact usually has to be corrected twice. The speed gain, for example, is
// "15 bis 30 Prozent" here and "15-30%" in the v0.9 notes. The method names 'Spielname' and
// 'Gesamtes Verzeichnis' also occur here, besides interface3_body and history3_body, and a rename
// has to reach all three texts. The closing 0.01 is the step from 0.99 to 1.00, so it hangs on the
// version numbers named before it.
constexpr std::u16string_view history1_body =
    u"Ganz am Anfang hie? Vokalo noch Pelori. Pelori war mein allererster Versuch, Lip-Sync-Dateien automatisch zu erzeugen, und konnte gerade mal mit 8-Bit-Mono-Dateien umgehen. Der Name gefiel mir aber schon bald nicht mehr, und so wurde das Programm in Vokalo umbenannt. Die Version 0.8 war Pelori dann schon meilenweit voraus: Sie kam mit Mono und Stereo, 8 und 16 Bit zurecht und war die erste Version mit einer Oberflache, die man einem anderen Menschen zeigen konnte, ohne sich zu schamen. Deshalb habe ich sie als Beta veroffentlicht. In den folgenden Versionen flog das Warnsystem wieder hinaus, die Textfelder wurden durch Tabs ersetzt, und an der Geschwindigkeit habe ich so lange geschraubt, bis das Programm um 15 bis 30 Prozent schneller war. Dann kam mein Tester auf die Idee, ganze Gruppen von Dateien auf einmal zu bearbeiten. So entstanden die 'Spielname' - Methode und die 'Gesamtes Verzeichnis' - Methode, dazu eine Routine, die die Einstellungen automatisch speichert, und ein paar Easter Eggs, von denen ich die meisten spater wieder entfernt habe (welche noch ubrig sind, verrate ich naturlich nicht). Uber Version 0.94 reden wir besser nicht: Das war ein ziemlich alberner Versuch, einen Fehler bei der Initialisierung zu beheben, den ich vollig falsch eingeschatzt hatte. Erst in Version 0.99 war dieser Fehler endgultig beseitigt. Au?erdem kamen die Optionen dazu, Multitasking zuzulassen und nach Beendigung benachrichtigt zu werden. Die Nummer 0.99 bekam diese Version ubrigens nur deshalb, weil ich mir die 1.00 fur den Moment aufheben wollte, in dem die Unterstutzung fur mehrere Sprachen vollstandig ist. Danach folgte das automatische Laden von Dateien, auf das ich besonders stolz bin. Leider wurde der Code dadurch ein wenig langsamer, was ich mit der doppelten Geschwindigkeit mehr als wettgemacht habe. Die Dateiinformationen werden jetzt auch richtig aktualisiert, wenn mehrere Dateien geladen werden. Fur die Fehlersuche gibt es nun einen Debug-Bildschirm und ein Skript, das alles mitprotokolliert. Zum Schlu? habe ich noch Icons und Startbildschirme gemalt und dieses Handbuch geschrieben. Veroffentlicht habe ich das Ganze dann als Version 1.20 und nicht als 1.00, denn die vielen Neuerungen waren mir deutlich mehr wert als einen kleinen Schritt von 0.01.";

// The blank that ends "Erster Versuch " belongs to it.
constexpr std::u16string_view history2_body =
    u"Pelori" u"\r\n"
    u"~~~~~~" u"\r\n"
    u"Erster Versuch " u"\r\n"
    u"Funktionierte nur mit 8 Bit Mono" u"\r\n"
    u"Nicht veroffentlicht" u"\r\n"
    u"\r\n"
    u"\r\n"
    u"Vokalo v0.8" u"\r\n"
    u"~~~~~~~~~~~" u"\r\n"
    u"Vokalo wird geboren..." u"\r\n"
    u"Unterstutzung fur Griechisch und Spanisch erganzt" u"\r\n"
    u"Voll funktionsfahig in Mono und Stereo, 8 oder 16 Bit" u"\r\n"
    u"Fortschrittsanzeige hinzugefugt" u"\r\n"
    u"Die Regler fur die Sensitivitat wurden verbessert und sind jetzt viel genauer" u"\r\n"
    u"Warnsystem hinzugefugt" u"\r\n"
    u"Tooltips fur alles eingebaut" u"\r\n"
    u"Laden hangt nicht langer von der Dateiendung ab";

// Each version is a title line, a row of tildes with one tilde per character of the title, and
// then one line per change. "v0.9" has four characters and four tildes, "v0.93" has five of each,
// so a longer version number needs a longer row. Versions are parted by two blank lines: the last
// change line ends its own line, and the two breaks standing alone add the empty ones. With one of
// them removed, a single blank line would be left. The last version has no break after it, because
// the page ends there.
constexpr std::u16string_view history3_body =
    u"v0.9" u"\r\n"
    u"~~~~" u"\r\n"
    u"Geschwindigkeit um 15-30% erhoht" u"\r\n"
    u"Die Textfelder wurden alle durch Tabs ersetzt" u"\r\n"
    u"Warnsystem geloscht" u"\r\n"
    u"Mehrsprachigkeit noch nicht vollstandig" u"\r\n"
    u"Nicht veroffentlicht" u"\r\n"
    u"\r\n"
    u"\r\n"
    u"v0.93" u"\r\n"
    u"~~~~~" u"\r\n"
    u"'Spielname'- und 'Gesamtes Verzeichnis'-Methode eingebaut" u"\r\n"
    u"Zahler fur die Dauer der Erstellung hinzugefugt" u"\r\n"
    u"Routine zum automatischen Speichern der Einstellungen eingebaut" u"\r\n"
    u"Kleinen Bug beseitigt" u"\r\n"
    u"Easter Eggs eingebaut :)" u"\r\n"
    u"\r\n"
    u"\r\n"
    u"v0.94" u"\r\n"
    u"~~~~~" u"\r\n"
    u"v0.93 mit zwei zusatzlichen Zeilen Code :-)" u"\r\n"
    u"Das Interface wurde ein bi?chen verbessert";

// The list runs on from history3_body, oldest version first, so a newer version goes after v1.20.
// The present last line has no break, and it needs one before anything is added. Neighbouring
// literals are joined without a warning, so a forgotten break would run "ist komplett" straight
// into the next title. Some lines lean on the one above them: "Dadurch ist die
// Geschwindigkeitsmessung" refers to the refreshed file details, and "dadurch leicht gesunkene
// Arbeitstempo" to the automatic loading. Sorting the lines or putting one in between would change
// what they say.
constexpr std::u16string_view history4_body =
    u"v0.99" u"\r\n"
    u"~~~~~" u"\r\n"
    u"Fehler bei der Initialisierung entfernt (gefunden vom Tester)" u"\r\n"
    u"Noch einen kleineren Fehler beseitigt, der dir vermutlich sowieso nie aufgefallen ware (mir auch nicht)" u"\r\n"
    u"Option 'Multitasking zulassen' hinzugefugt" u"\r\n"
    u"Option 'Nach Beendigung benachrichtigen' hinzugefugt" u"\r\n"
    u"Etwas hinzugefugt, das jemanden daran hindert, etwas Bestimmtes zu tun :-)" u"\r\n"
    u"\r\n"
    u"\r\n"
    u"v1.20" u"\r\n"
    u"~~~~~" u"\r\n"
    u"Erste Veroffentlichung" u"\r\n"
    u"Die Dateiinformationen werden jetzt richtig aktualisiert, falls man mehrere Dateien ladt" u"\r\n"
    u"Dadurch ist die Geschwindigkeitsmessung jetzt praziser" u"\r\n"
    u"Protokollierung in eine Logdatei" u"\r\n"
    u"Debug-Modus hinzugefugt" u"\r\n"
    u"Automatisches Laden und Erzeugen von Dateien hinzugefugt" u"\r\n"
    u"Doppelte Geschwindigkeit hinzugefugt, um das dadurch leicht gesunkene Arbeitstempo wieder auszugleichen" u"\r\n"
    u"Startbildschirm, der beim Programmstart angezeigt wird" u"\r\n"
    u"Icons hinzugefugt" u"\r\n"
    u"Handbuch geschrieben. Puh..." u"\r\n"
    u"Die Unterstutzung mehrerer Sprachen ist komplett";

// Two blank lines set off the translations block before and after, while a single one parts the
// two paragraphs of thanks. The block is a heading with one line per translator, so a further
// translator gets a literal of its own, ended by a break, directly under the existing one and
// before the two lone breaks. The text begins without a blank, unlike the English credits, and
// ends without a break. The author's name is also part of footer_caption, and a change to it has
// to be made in both places.
constexpr std::u16string_view credits_body =
    u"Vokalo und dieses Handbuch wurden von mir, Stormwalker, entworfen und programmiert. Es wurde keine fremde Schnittstelle und keine fremde Bibliothek verwendet, der gesamte Code ist also mein eigener. Geschrieben ist das Ganze in purem ANSI C." u"\r\n"
    u"\r\n"
    u"\r\n"
    u"Ubersetzungen" u"\r\n"
    u"Deutsch von Dorlanne" u"\r\n"
    u"\r\n"
    u"\r\n"
    u"Mein Dank geht an meine Familie, die mich monatelang nur von hinten gesehen hat, an meine Katze, die standig uber die Tastatur gelaufen ist und dabei die Halfte aller Fehler eingebaut hat, an meinen Computer, der nie aus dem Fenster fliegen mu?te, und an meine Freunde, die nie gefragt haben, wann ich wieder rauskomme. Danke auch an all die Fehler, die mir beim Programmieren begegnet sind: Ohne euch ware ich vor Wochen fertig gewesen! Gru?e an Grimbart, Nebelkrahe, Zottel und Funkenflug. Und an dich, weil du wirklich bis hierhin gelesen hast. Respekt!" u"\r\n"
    u"\r\n"
    u"Ein gro?er, ernstgemeinter Dank geht an meinen Tester fur das unermudliche Testen, viele gute Ideen und seine Hilfe beim Programmieren. Ich schulde dir ein Bier. Oder zehn.";

} // namespace

// The qualified name defines an object that the header has already declared in its namespace.
// Designated initialisers must follow the order in which the members are declared, so a new member
// goes in at its declared place. Both rectangles can be checked against the English ones as left,
// top, width and height. The right edge of the Next button is 7680 + 1455 = 9135, the same as 7920
// + 1215. The bottom of the body is 1320 + 4935 = 6255, the same as 1440 + 4815. Moving a left or
// top edge means changing the width or height by the same amount.
const editions::TextSet editions::german = {
    .language = "de",
    .window_caption = u"Pagewise",
    .topic_captions = {{
        u"Willkommen",
        u"Installation",
        u"Interface",
        u"Quick Tips",
        u"Vok Geschichte",
        u"Credits",
    }},
    .next_caption = u"Nachste Seite >>",
    // The Previous caption repeats the words of the Next caption on purpose; only the
    // arrows move to the other side.
    .previous_caption = u"<< Nachste Seite",
    .footer_caption = u"Vokalo designed by Stormwalker." u"\r\n" u" Veroffentlicht im Oktober 2002" u"\r\n",
    // The designed caption of the body label is the welcome text as two lines, not the
    // Welcome page body.
    .startup_body = startup_body,
    .pages = {{
        {u"Willkommen", welcome_body},
        {u"Installation", installation_body},
        {u"Beschreibung des Interface", interface1_body},
        {u"Beschreibung des Interface - Seite 2", interface2_body},
        {u"Beschreibung des Interface - Seite 3", interface3_body},
        {u"Beschreibung des Interface - Seite 4", interface4_body},
        {u"Quick Tips", quick_tips1_body},
        {u"Quick Tips Seite 2", quick_tips2_body},
        {u"Vokalo Geschichte", history1_body},
        {u"Vokalo Geschichte Seite 2", history2_body},
        {u"Vokalo Geschichte Seite 3", history3_body},
        {u"Vokalo Geschichte Seite 4", history4_body},
        {u"Credits", credits_body},
    }},
    // The longer German Next caption needs a wider button; both controls keep the right and
    // bottom edges of the English edition.
    .next_rect = {7680, 6720, 1455, 255},
    .body_rect = {480, 1320, 8655, 4935},
    .identity = {
        .company_name = "No Company",
        .product_name = "Pagewise",
        .file_version = "1.00",
        .product_version = "1.00",
        .internal_name = "Zidudazo",
        .original_filename = "Zidudazo.exe",
    },
};

#undef GERMAN_WELCOME_PART_ONE
#undef GERMAN_WELCOME_PART_TWO
