# The packages' texts in German: the translations of the menu entries and software-centre files,
# the German manual page (de.1.in) and the list of the other editions in the Windows readme. The
# names are those of en.cmake.

# This language names only the editions it knows, and translates only their packages' texts.
set(TEXT_EDITION_en "englische Ausgabe")
set(TEXT_EDITION_de "deutsche Ausgabe")
set(TEXT_MANUAL_en "englische Handbuch")
set(TEXT_MANUAL_de "deutsche Handbuch")

set(TEXT_GENERIC_NAME "Handbuch-Leser")
set(TEXT_COMMENT "Das Handbuch des Lip-Sync-Werkzeugs Vokalo lesen")
set(TEXT_COMMENT_OF_OTHER "Das Handbuch des Lip-Sync-Werkzeugs Vokalo lesen (@EDITION@)")
set(TEXT_KEYWORDS "Handbuch;Hilfe;Lippensynchronisation;Vokalo;")

set(TEXT_DESCRIPTION_1 "@PROGRAM@ zeigt das @MANUAL@ von Vokalo, einem Werkzeug, das die Lip-Sync-Dateien erzeugt, mit denen ein Spiel den Mund einer Figur im Takt ihrer Sprache bewegt. Sechs Themen und dreizehn Seiten erklären seine Befehle, Einstellungen, Tipps, Versionsgeschichte und Mitwirkende.")
set(TEXT_DESCRIPTION_2 "Das Handbuch ist ein kleines Fenster: Ein Klick auf ein Thema öffnet seine erste Seite, die Knöpfe für die nächste und die vorige Seite blättern darin. Dies ist die @EDITION@@LIST@.")
set(TEXT_DESCRIPTION_ITEM "; die @EDITION@ heißt @PROGRAM@")
set(TEXT_CAPTION "@PROGRAM@, die @EDITION@, nach dem Start")

set(TEXT_SEE_ALSO_ITEM ".BR @COMMAND@ (1),\ndie @EDITION@")
# The readme is plain ASCII, as Windows' own editor reads it.
set(TEXT_README_ITEM "Die @EDITION@ desselben Handbuchs heisst @PROGRAM@.")
