#!/usr/bin/env python3
"""sddl_rights.py: reads MsiLockPermissionsEx rows (the table's columns,
tab-separated, a row a line) and prints, one a line, what makes a
descriptor unfit for the install folder or its files: an owner other than
SYSTEM or Administrators, a DACL that inherits from the parent, an entry
that gives anyone else a right to change the object, one that cannot be
read; Users unable to read and run; and for the folder, an entry that does
not reach files and subfolders. Prints nothing when every row is fit."""
import re
import sys

ADMINS = {"SY", "BA", "S-1-5-18", "S-1-5-32-544"}
USERS = {"BU", "S-1-5-32-545"}
RIGHTS = {  # the SDDL rights strings, as masks
    "GA": 0x10000000, "GR": 0x80000000, "GW": 0x40000000, "GX": 0x20000000,
    "RC": 0x20000, "SD": 0x10000, "WD": 0x40000, "WO": 0x80000,
    "CC": 0x1, "DC": 0x2, "LC": 0x4, "SW": 0x8, "RP": 0x10, "WP": 0x20, "DT": 0x40,
    "LO": 0x80, "CR": 0x100,
    "FA": 0x1F01FF, "FR": 0x120089, "FW": 0x120116, "FX": 0x1200A0,
    "KA": 0xF003F, "KR": 0x20019, "KW": 0x20006, "KX": 0x20019,
}
# Write and append data, extended attributes, delete a child, attributes,
# delete, permissions, owner; and the generic rights that hold them.
CHANGE = 0x2 | 0x4 | 0x10 | 0x40 | 0x100 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000
READ_RUN = 0x1200A9  # read data, attributes and permissions, run, synchronize
# Entries that grant nothing: deny, audit, alarm, mandatory label.
GRANTS_NOTHING = {"D", "OD", "XD", "AU", "OU", "AL", "OL", "ML", "SP"}


def mask_of(text):
    if re.fullmatch(r"0[xX][0-9a-fA-F]+|[0-9]+", text):
        return int(text, 0)
    if len(text) % 2 or any(text[i:i + 2] not in RIGHTS for i in range(0, len(text), 2)):
        raise ValueError(f"rights '{text}' cannot be read")
    mask = 0
    for i in range(0, len(text), 2):
        mask |= RIGHTS[text[i:i + 2]]
    return mask


def faults_of(lock, table, sddl):
    faults = []
    m = re.fullmatch(r"O:([^:]+?)(?:G:[^:]+?)?D:([A-Z]*)((?:\([^()]*\))*)", sddl)
    if not m:
        return [f"{lock}: '{sddl}' is not an owner and a DACL"]
    owner, flags, entries = m.groups()
    if owner not in ADMINS:
        faults.append(f"{lock}: owned by {owner}")
    if "P" not in flags:
        faults.append(f"{lock}: the DACL inherits from the parent (no P)")
    users = 0
    for entry in re.findall(r"\(([^()]*)\)", entries):
        fields = entry.split(";")
        if len(fields) < 6:
            faults.append(f"{lock}: entry ({entry}) cannot be read")
            continue
        kind, aflags, rights, trustee = fields[0], fields[1], fields[2], fields[5]
        if kind in GRANTS_NOTHING:
            continue
        try:
            mask = mask_of(rights)
        except ValueError as e:
            faults.append(f"{lock}: ({entry}): {e}")
            continue
        if trustee not in ADMINS and mask & CHANGE:
            faults.append(f"{lock}: ({entry}) lets {trustee} change it (0x{mask & CHANGE:x})")
        if trustee in USERS and kind == "A":
            users |= mask
        if table == "CreateFolder" and not ("OI" in aflags and "CI" in aflags):
            faults.append(f"{lock}: ({entry}) does not reach the folder's files and subfolders")
    if users & READ_RUN != READ_RUN:
        faults.append(f"{lock}: Users cannot read and run it")
    return faults


def main():
    faults = []
    for line in sys.stdin:
        cols = line.rstrip("\n").split("\t")
        if len(cols) < 4:
            faults.append(f"a row that cannot be read: {line.strip()}")
            continue
        faults += faults_of(cols[0], cols[2], cols[3])
    print("\n".join(faults[:10]), end="\n" if faults else "")


if __name__ == "__main__":
    main()
