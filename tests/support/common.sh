# shellcheck shell=sh
# What the tests that run both programs share: how a program's edition is told from its name.
# Source it from sh or bash:
#
#   edition_of PROGRAM    prints the edition PROGRAM shows, "en" or "de"

# The German program is Zidudazo.
edition_of()
{
    case "$(basename "$1")" in
    [Zz]idudazo*) echo de ;;
    *) echo en ;;
    esac
}
