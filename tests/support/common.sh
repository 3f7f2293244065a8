# Sourced by the robustness tests: the shared X-server harness, and how a program's edition is
# told from its name.
. "$(dirname "$0")/../support/xserver.sh"

# The edition a program shows, from its file name: the German one is Zidudazo.
edition_of()
{
    case "$(basename "$1")" in
    [Zz]idudazo*) echo de ;;
    *) echo en ;;
    esac
}
