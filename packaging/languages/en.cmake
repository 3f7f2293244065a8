# The packages' texts in English, which every package has: the menu entry and the software-centre
# file (untranslated, their English is the default), the Debian description and the manual page
# (en.1.in). In a text, @PROGRAM@ and @COMMAND@ are those of the edition it speaks of, @EDITION@
# and @MANUAL@ name that edition as below, and @LIST@ is made of an item per other edition.

# How this language names an edition and its manual: TEXT_EDITION_<code> for one edition, or
# through @NAME@, the edition's English name from the table, for every edition.
set(TEXT_EDITION "@NAME@ edition")
set(TEXT_MANUAL "@NAME@ manual")

# The menu entry; the comment on an edition in another language says which it is.
set(TEXT_GENERIC_NAME "Manual Reader")
set(TEXT_COMMENT "Read the manual of the Vokalo lip-sync tool")
set(TEXT_COMMENT_OF_OTHER "Read the manual of the Vokalo lip-sync tool (@EDITION@)")
set(TEXT_KEYWORDS "manual;help;lip-sync;Vokalo;")

# The software-centre file: its two paragraphs, and the caption of each edition's start-up picture.
set(TEXT_DESCRIPTION_1 "@PROGRAM@ shows the @MANUAL@ of Vokalo, a tool that makes the lip-sync files a game uses to move a character's mouth in step with its speech. Six topics and thirteen pages explain its commands, settings, tips, version history and credits.")
set(TEXT_DESCRIPTION_2 "The manual is one small window: click a topic to open its first page, and Next and Previous to turn its pages. This is the @EDITION@@LIST@.")
set(TEXT_DESCRIPTION_ITEM "; the @EDITION@ is @PROGRAM@")
set(TEXT_CAPTION "@PROGRAM@, the @EDITION@, as it starts")

# The manual page's list of the other editions, and the Windows readme's.
set(TEXT_SEE_ALSO_ITEM ".BR @COMMAND@ (1),\nthe @EDITION@")
set(TEXT_README_ITEM "The @EDITION@ of the same manual is @PROGRAM@.")

# The Debian package's description, in lines as the control file has them; a paragraph of its
# own names the other editions' packages, a line each.
set(TEXT_DEBIAN_SUMMARY "reader for the @MANUAL@ of the Vokalo lip-sync tool")
set(TEXT_DEBIAN_DESCRIPTION "@PROGRAM@ shows the @MANUAL@ of Vokalo, a tool that makes the
lip-sync files a game uses to move a character's mouth in step with its
speech. Six topics and thirteen pages explain its commands, settings, tips,
version history and credits, in one small window.")
set(TEXT_DEBIAN_ITEM "The @EDITION@ of the same manual is in the package @COMMAND@.")
