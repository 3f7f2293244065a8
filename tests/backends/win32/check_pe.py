#!/usr/bin/python3
"""Reads the built Windows programs back with pefile: machine, subsystem, the DLLs they import,
every field of the version resource, the icon resources and the manifest.

Usage: check_pe.py ICON.ico BUILD_DIR
Prints one "ok - ..." or "not ok - ..." line per check and exits non-zero if any failed.
"""
import struct
import sys

import pefile

from wine_window import Checks

ICON, BUILD = sys.argv[1], sys.argv[2]

# program file, InternalName
PROGRAMS = [("Pagewise.exe", "Pagewise"), ("Zidudazo.exe", "Zidudazo")]
# What every Windows has; the C and C++ runtimes are linked in.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "ole32.dll", "oleaut32.dll", "msvcrt.dll",
               "comctl32.dll", "shell32.dll", "advapi32.dll", "oleacc.dll"}
RT_ICON, RT_VERSION, RT_GROUP_ICON, RT_MANIFEST = 3, 16, 14, 24
FIXED = {  # VS_FIXEDFILEINFO field: value
    "Signature": 0xFEEF04BD,
    "FileVersionMS": 0x00010000, "FileVersionLS": 0,
    "ProductVersionMS": 0x00010000, "ProductVersionLS": 0,
    "FileFlagsMask": 0x3F, "FileFlags": 0,
    "FileOS": 0x00000004,  # VOS__WINDOWS32
    "FileType": 1,         # VFT_APP
    "FileSubtype": 0,
}

check = Checks()


def resources(pe):
    """{type id: {name id: (language entries' data bytes)}}"""
    out = {}
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        names = out.setdefault(type_entry.id if type_entry.id is not None else str(type_entry.name), {})
        for name_entry in type_entry.directory.entries:
            data = []
            for lang in name_entry.directory.entries:
                rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
                data.append(pe.get_data(rva, size))
            names[name_entry.id if name_entry.id is not None else str(name_entry.name)] = data
    return out


def version_strings(pe):
    tables, translations = [], []
    for group in pe.FileInfo:
        for info in group:
            key = info.Key
            if key == b"StringFileInfo":
                for table in info.StringTable:
                    tables.append((table.LangID, {k.decode(): v.decode() for k, v in table.entries.items()}))
            elif key == b"VarFileInfo":
                for var in info.Var:
                    # pefile gives each pair as text: "0x0409 0x04b0"
                    for key, value in var.entry.items():
                        translations.append((key.decode(), [int(word, 16) for word in value.split()]))
    return tables, translations


with open(ICON, "rb") as f:
    ico = f.read()
_, _, _, ico_w, ico_h, ico_colours, _, ico_planes, ico_bits, ico_size, ico_offset = struct.unpack_from(
    "<HHHBBBBHHII", ico, 0)
ico_image = ico[ico_offset:ico_offset + ico_size]

for program, internal in PROGRAMS:
    path = f"{BUILD}/src/{program}"
    try:
        pe = pefile.PE(path)
    except (OSError, pefile.PEFormatError) as error:
        check(f"{program}: readable", False, str(error))
        continue
    check(f"{program}: machine i386", pe.FILE_HEADER.Machine == 0x14C, hex(pe.FILE_HEADER.Machine))
    check(f"{program}: PE32 (not PE32+)", pe.OPTIONAL_HEADER.Magic == 0x10B, hex(pe.OPTIONAL_HEADER.Magic))
    check(f"{program}: Windows GUI subsystem", pe.OPTIONAL_HEADER.Subsystem == 2, str(pe.OPTIONAL_HEADER.Subsystem))
    dlls = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    print(f"# {program} imports {', '.join(dlls)}")
    check(f"{program}: imports only system DLLs", set(dlls) <= SYSTEM_DLLS, ", ".join(sorted(set(dlls) - SYSTEM_DLLS)))
    # The accessibility library and COM are loaded when assistive technology first asks for the
    # window's object, and nothing decodes the picture: a start maps what the least program does.
    for dll in ("oleacc.dll", "ole32.dll", "oleaut32.dll"):
        check(f"{program}: {dll} is not loaded at start", dll not in dlls)

    fixed = pe.VS_FIXEDFILEINFO[0]
    wrong = {k: hex(getattr(fixed, k)) for k, v in FIXED.items() if getattr(fixed, k) != v}
    check(f"{program}: fixed version information", not wrong, str(wrong))
    tables, translations = version_strings(pe)
    expected = {"CompanyName": "No Company", "ProductName": "Pagewise", "FileVersion": "1.00",
                "ProductVersion": "1.00", "InternalName": internal, "OriginalFilename": program}
    check(f"{program}: one string table 040904B0", [t[0] for t in tables] == [b"040904B0"], str([t[0] for t in tables]))
    strings = tables[0][1] if tables else {}
    check(f"{program}: exactly the six version strings", strings == expected, str(strings))
    check(f"{program}: translation 0x409, 1200", translations == [("Translation", [0x409, 1200])], str(translations))

    res = resources(pe)
    check(f"{program}: one RT_ICON, id 30001", list(res.get(RT_ICON, {})) == [30001], str(list(res.get(RT_ICON, {}))))
    check(f"{program}: one icon group, id 1", list(res.get(RT_GROUP_ICON, {})) == [1],
          str(list(res.get(RT_GROUP_ICON, {}))))
    image = res.get(RT_ICON, {}).get(30001, [b""])[0]
    check(f"{program}: icon image is the icon file's image", image == ico_image, f"{len(image)} bytes")
    if len(image) >= 40:
        _, width, double_height, _, bits = struct.unpack_from("<IiiHH", image, 0)
        check(f"{program}: icon image 48x48, 8 bits per pixel", (width, double_height // 2, bits) == (48, 48, 8),
              str((width, double_height // 2, bits)))
    group = res.get(RT_GROUP_ICON, {}).get(1, [b""])[0]
    if len(group) == 20:
        fields = struct.unpack("<HHHBBBBHHIH", group)
        want = (0, 1, 1, 48, 48, 0, 0, ico_planes, ico_bits, len(ico_image), 30001)
        check(f"{program}: icon group names image 30001, 48x48, 256 colours", fields == want, str(fields))
    else:
        check(f"{program}: icon group is one entry", False, f"{len(group)} bytes")
    check(f"{program}: one version resource", list(res.get(RT_VERSION, {})) == [1], str(list(res.get(RT_VERSION, {}))))
    manifest = b"".join(res.get(RT_MANIFEST, {}).get(1, [b""]))
    check(f"{program}: manifest asks for per-monitor DPI awareness v2, falling back to v1",
          b"PerMonitorV2, PerMonitor" in manifest and b"true/pm" in manifest)
    check(f"{program}: manifest names the program itself",
          f'<assemblyIdentity type="win32" name="{internal}" version="1.0.0.0"'.encode() in manifest)
    check(f"{program}: manifest asks for the common controls of the current look (version 6)",
          b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in manifest)

sys.exit(check.status())
