# The tables of scripts/bench from its measurement files: lines of key=value figures, each with
# program=NAME@DPI (runs, idle runs, stamp runs, sizes), and Google Benchmark's CSV. Variables:
# md (1: Markdown, 0: terminal), runs, idle, mode, when, machine, reps.

function median(key,    n, i, j, t, v) {
    n = count[key]
    if (n == 0) return ""
    for (i = 1; i <= n; i++) v[i] = values[key, i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function fig(entry, key) { return median(entry SUBSEP key) }
function fmt(x, decimals) { return x == "" ? "-" : sprintf("%." decimals "f", x) }
function ratio(a, b) { return (a == "" || b == "" || b + 0 == 0) ? "-" : sprintf("%.2f", a / b) }
# A limit "under" is strict; "at most" is not.
function verdict(value, limit, under) {
    if (value == "-" || value == "") return "not measured"
    return (under ? value + 0 < limit : value + 0 <= limit) ? "met" : "MISSED"
}

# One table row: a label, then cells.
function line(n, cells,    i, out) {
    if (md) {
        out = "|"
        for (i = 1; i <= n; i++) out = out " " cells[i] " |"
    } else {
        out = sprintf("%-38s", cells[1])
        for (i = 2; i <= n; i++) out = out sprintf(" %12s", cells[i])
    }
    print out
}
function head(n, cells,    i, sep) {
    line(n, cells)
    if (md) {
        sep = "|---|"
        for (i = 2; i <= n; i++) sep = sep "---:|"
        print sep
    }
}
function title(text) { print ""; print (md ? "### " : "== ") text; print "" }

# A figure for each entry of a list, then the first entry's ratio to each of the others named.
function figure_row(label, key, decimals, list, against,    n, e, a, i, cells, k) {
    n = split(list, e, " ")
    cells[1] = label
    for (i = 1; i <= n; i++) cells[i + 1] = fmt(fig(e[i], key), decimals)
    k = n + 1
    split(against, a, " ")
    for (i = 1; i in a; i++) cells[++k] = ratio(fig(e[1], key), fig(a[i], key))
    line(k, cells)
}
function entry_table(list, against,    n, e, a, i, cells, k) {
    n = split(list, e, " ")
    cells[1] = "Figure (median)"
    for (i = 1; i <= n; i++) cells[i + 1] = e[i]
    k = n + 1
    split(against, a, " ")
    for (i = 1; i in a; i++) { cells[++k] = e[1] " / " a[i]; gsub(/@[0-9]+/, "", cells[k]) }
    head(k, cells)
    figure_row("first complete frame (ms)", "first_frame_ms", 2, list, against)
    figure_row("window mapped (ms)", "map_ms", 2, list, against)
    figure_row("RSS after the first frame (KiB)", "rss_kib", 0, list, against)
    figure_row("page faults to the first frame", "minor_faults", 0, list, against)
    figure_row("CPU to the first frame, scheduler (ms)", "sched_cpu_ms", 2, list, against)
    figure_row("shared libraries mapped", "libraries", 0, list, against)
    figure_row("click on History to the new page (ms)", "click_ms", 2, list, against)
    figure_row("CPU for that click, scheduler (ms)", "click_cpu_ms", 3, list, against)
    figure_row("wakeups in " idle " s idle", "idle_wakeups", 0, list, against)
    figure_row("CPU in " idle " s idle, scheduler (ms)", "idle_sched_cpu_ms", 3, list, against)
    figure_row("stripped size (bytes)", "stripped_bytes", 0, list, against)
}
# A target, with the other edition's figure beside it where there is one.
function target_row(what, value, limit, under, shown, beside,    cells) {
    cells[1] = what; cells[2] = shown; cells[3] = (under ? "under " : "at most ") limit; cells[4] = verdict(value, limit, under)
    cells[5] = beside == "" ? "" : beside
    line(5, cells)
}
function stage(label, entry, from, to,    a, b, cells) {
    a = from == "" ? 0 : fig(entry, "stamp_" from "_ms")
    b = fig(entry, to == "" ? "stamped_first_frame_ms" : "stamp_" to "_ms")
    cells[1] = label; cells[2] = (a == "" || b == "") ? "-" : sprintf("%.2f", b - a)
    return cells[2]
}
# The entries of the stamps table, in its columns' order.
BEGIN { stamped = "Pagewise@72 Pagewise@96 Zidudazo@96 Pagewise@144 Pagewise@192 Zidudazo@192" }
function stage_row(label, from, to,    n, e, i, cells) {
    n = split(stamped, e, " ")
    cells[1] = label
    for (i = 1; i <= n; i++) cells[i + 1] = stage(label, e[i], from, to)
    line(n + 1, cells)
}
# A density's floor: the faster of the floor client's two builds there.
function floor_of(dpi,    shm, sock) {
    shm = fig("floor-shm@" dpi, "first_frame_ms"); sock = fig("floor-sock@" dpi, "first_frame_ms")
    return (sock != "" && (shm == "" || sock + 0 < shm + 0)) ? "floor-sock@" dpi : "floor-shm@" dpi
}
# A density's first frame against its floor, for one edition.
function floor_ratio(name, dpi) { return ratio(fig(name "@" dpi, "first_frame_ms"), fig(floor_of(dpi), "first_frame_ms")) }

# A figure of one run per entry (bench/callgrind_objects.awk, strace) in the stages' table.
function count_row(label, key,    n, e, i, cells) {
    n = split(stamped, e, " ")
    cells[1] = label
    for (i = 1; i <= n; i++) cells[i + 1] = fmt(fig(e[i], key), 0)
    line(n + 1, cells)
}

FILENAME ~ /\.csv$/ {
    # name,iterations,real_time,cpu_time,time_unit,... ; only the medians of the repetitions.
    if ($0 ~ /_median"/) {
        split($0, f, ",")
        name = f[1]; gsub(/"/, "", name); sub(/^BM_/, "", name); sub(/_median$/, "", name)
        bench[++nb] = name; btime[name] = f[3]; bunit[name] = f[5]; blabel[name] = f[8]; gsub(/"/, "", blabel[name])
    }
    next
}
{
    name = ""
    for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "program") name = kv[2] }
    for (i = 1; i <= NF; i++) {
        split($i, kv, "=")
        if (kv[1] == "program") continue
        # Idle runs count only for their idle figures; stamp runs (the bench build) only for stamps.
        if (FILENAME ~ /idle/ && kv[1] !~ /^idle_/) continue
        if (FILENAME ~ /stamps/ && kv[1] !~ /^stamp_/ && kv[1] != "first_frame_ms") continue
        k = name SUBSEP (FILENAME ~ /stamps/ && kv[1] == "first_frame_ms" ? "stamped_first_frame_ms" : kv[1])
        values[k, ++count[k]] = kv[2] + 0
    }
}
END {
    if (md) {
        print "# Benchmark results"
        print ""
        print "Made by `./scripts/bench" (mode == "short" ? " --short" : "") "` on " when "; " machine "."
        print "Run `./scripts/bench` for these figures (`--short`: 5 runs and 2 s idle, for CI)."
        print "Medians of " runs " runs per program, the programs taking turns; idle figures from one run of " idle " s each."
        print "Every program runs alone on a private Xvfb (1600x1200, 24 bit, no window manager, no cursor), watched from"
        print "outside through X DAMAGE: a frame counts once nothing more is drawn for 300 ms."
        print ""
        print "The floor is `bench/floor_client.c`, the least X11 client that shows a window of the viewer's size at that"
        print "density: it connects, creates and maps the window in one write, and while the server maps draws the window in"
        print "bands of 64 rows, putting each as soon as it is drawn and the window exposed while it draws the next. It is"
        print "built in the two ways of sending the bands, each the faster at some sizes: `floor-shm` puts them with MIT-SHM"
        print "from the two halves of one small shared-memory segment (asking for the extension with the window), `floor-sock`"
        print "sends them in put-image requests from one small buffer and needs neither libxcb-shm nor the extension; the"
        print "floor of a density is the faster of the two there, and the ratios are against it. Nothing simpler is faster:"
        print "the whole window in one image waits for every pixel before the server copies any, and as one MIT-SHM segment"
        print "its pages, touched once, cost more to fault in than the copy takes (1.2 times the floor at 72 dpi to 3.0 at"
        print "192, measured side by side; over the socket 1.2 to 2.1 times). Its drawing is the least that puts a pixel in"
        print "every place: a pattern computed as it is stored. The connection's setup (and the extension's answer) are its"
        print "only waits for the server; bench/HISTORY.md has the figures."
        print "Every first frame is shown against the floor of its own density."
        print "The density is the session's `Xft.dpi`. The programs measured are the release build."
        print "The machine is shared: the load average above says how much else ran; compare ratios of one run."
        print "The scalers of the picture are compared by `./scripts/scaler-quality` (figures in bench/HISTORY.md)."
    } else {
        print ""
        print "Side by side under Xvfb: medians of " runs " runs (" mode ")"
    }
    wayland1 = ratio(fig("wayland:Pagewise@1", "first_frame_ms"), fig("wayland:floor@1", "first_frame_ms"))
    wayland2 = ratio(fig("wayland:Pagewise@2", "first_frame_ms"), fig("wayland:floor@2", "first_frame_ms"))
    wine = ratio(fig("Pagewise.exe@96", "first_frame_ms"), fig("floor.exe@96", "first_frame_ms"))
    wakeups = 0
    for (k in count) { split(k, part, SUBSEP); if (part[2] == "idle_wakeups") wakeups += fig(part[1], "idle_wakeups") }

    title("Targets")
    cells[1] = "Target"; cells[2] = "measured"; cells[3] = "target"; cells[4] = ""; cells[5] = "Zidudazo"
    head(5, cells)
    split("72 96 144 192", densities, " ")
    for (i = 1; i <= 4; i++) {
        r = floor_ratio("Pagewise", densities[i])
        target_row("X11 first frame / floor, " densities[i] " dpi", r, 1.1, 0, r, floor_ratio("Zidudazo", densities[i]))
    }
    target_row("Wayland first frame / floor, scale 1", wayland1, 1.2, 0, wayland1)
    target_row("Wayland first frame / floor, scale 2", wayland2, 1.2, 0, wayland2)
    target_row("Windows under wine / least Win32 program", wine, 1.1, 0, wine)
    target_row("wakeups idle, every program and backend", wakeups, 0, 0, wakeups)
    if (md) {
        print ""
        print "The targets over time and under load (the page turn's p99, the memory after 10,000 turns, the PSS of 10"
        print "programs at once) are judged in the Targets of \"Over time and under load\" below, from the turns that"
        print "`./scripts/bench-use` times; the one click of each table here is a single first turn, not a target."
    }

    title("96 dpi (639 x 478)")
    entry_table("Pagewise@96 Zidudazo@96 xmessage@96 floor-shm@96 floor-sock@96", "xmessage@96 " floor_of(96))
    if (fig("P+a11y@96", "first_frame_ms") != "") {
        title("With and without an accessibility bus, 96 dpi")
        print "Pagewise: no session bus. P+bus: a session bus, accessibility off (no screen reader)."
        print "P+a11y: accessibility on (a screen reader running); the program joins its bus after the first frame."
        print ""
        entry_table("Pagewise@96 P+bus@96 P+a11y@96", "P+bus@96 P+a11y@96")
    }
    split("72 479 359 144 959 717 192 1278 956", sized, " ")
    for (i = 1; i <= 9; i += 3) {
        d = sized[i]
        title(d " dpi (" sized[i + 1] " x " sized[i + 2] ")")
        entry_table("Pagewise@" d " Zidudazo@" d " floor-shm@" d " floor-sock@" d, floor_of(d))
    }

    if (fig("Pagewise.exe@96", "first_frame_ms") != "") {
        title("Windows build under wine, 96 dpi (ratios only)")
        print "The least Win32 program is `bench/floor_win32.c`: one window of the viewer's size with no background brush,"
        print "which copies one bitmap made before the window on WM_PAINT. Nothing simpler is faster: a window can show"
        print "no pixels of its own before its first paint, and filling the bitmap after ShowWindow, while the window is"
        print "mapped, or painting it from plain memory with SetDIBitsToDevice measured the same under wine (66.4 against"
        print "66.1 ms, 11 runs). Wine's own start-up is most of either figure, so only ratios are shown."
        print ""
        cells[1] = "Figure (median)"; cells[2] = "Pagewise.exe / least Win32 program"
        head(2, cells)
        cells[1] = "first complete frame"; cells[2] = ratio(fig("Pagewise.exe@96", "first_frame_ms"), fig("floor.exe@96", "first_frame_ms"))
        line(2, cells)
        cells[1] = "window mapped"; cells[2] = ratio(fig("Pagewise.exe@96", "map_ms"), fig("floor.exe@96", "map_ms"))
        line(2, cells)
    }

    title("Where the start-up goes (bench build's stamps, ms from exec)")
    n = split(stamped, e, " ")
    cells[1] = "Stage"
    for (i = 1; i <= n; i++) { cells[i + 1] = e[i]; sub(/@/, " ", cells[i + 1]) }
    head(n + 1, cells)
    stage_row("exec to main (loading, relocating)", "", "main")
    stage_row("main to connected (Form1, X setup, Xft.dpi)", "main", "connected")
    stage_row("window made and mapped", "connected", "mapped")
    stage_row("picture decoded (and scaled)", "mapped", "picture_decoded")
    stage_row("labels laid out and painted", "picture_decoded", "composed")
    stage_row("waiting for the server's Expose", "composed", "present")
    stage_row("put on the screen", "present", "presented")
    stage_row("to the frame seen complete", "presented", "")
    count_row("round trips waited for before the put (strace)", "stamp_round_trips")
    count_row("round trips waited for in the put (strace, at least)", "stamp_put_round_trips")
    count_row("dynamic loader's share of its instructions (%)", "stamp_loader_percent")

    title("In process, on the headless screen (Google Benchmark, median of " reps " repetitions)")
    cells[1] = "Benchmark"; cells[2] = "Time"; cells[3] = ""
    head(3, cells)
    for (i = 1; i <= nb; i++) {
        cells[1] = bench[i]; cells[2] = sprintf("%.3g %s", btime[bench[i]], bunit[bench[i]]); cells[3] = blabel[bench[i]]
        line(3, cells)
    }
}
