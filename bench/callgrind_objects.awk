# The share, in per cent, of the instructions a callgrind output file counts that ran in the
# object whose path contains `object` (awk -v object=ld-linux): each function's own instructions,
# without those of the functions it calls, summed by the object ("ob=") it belongs to. Names are
# compressed as "(id) name" the first time and "(id)" after, in "ob=" and in "cob=" (the object
# of a called function) alike; the cost line after a "calls=" line is the call's, not the caller's.
function object_name(text,    id, rest) {
    if (!match(text, /^\([0-9]+\)/))
        return text
    id = substr(text, 1, RLENGTH)
    rest = substr(text, RLENGTH + 2)
    if (rest != "")
        names[id] = rest
    return names[id]
}
/^ob=/ { current = object_name(substr($0, 4)); next }
/^cob=/ { object_name(substr($0, 5)); next }
/^calls=/ { call_cost = 1; next }
/^([+-]?[0-9]|\*)/ {
    if (call_cost) { call_cost = 0; next }
    split($0, field, " ")
    total += field[2]
    if (index(current, object))
        own += field[2]
    next
}
END { if (total) printf "%.0f\n", 100 * own / total }
