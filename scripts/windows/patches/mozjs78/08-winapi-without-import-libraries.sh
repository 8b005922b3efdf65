# The source archive drops the import libraries of the vendored winapi crates, which cargo then
# finds missing from their checksum lists; MinGW's own import libraries serve instead
# (WINAPI_NO_BUNDLED_LIBRARIES), so the lists lose the files that are not there.
python3 - <<'PY'
import json, os
for crate in ("third_party/rust/winapi-x86_64-pc-windows-gnu", "third_party/rust/winapi-i686-pc-windows-gnu"):
    listing = os.path.join(crate, ".cargo-checksum.json")
    checksums = json.load(open(listing))
    checksums["files"] = {name: digest for name, digest in checksums["files"].items()
                          if os.path.exists(os.path.join(crate, name))}
    json.dump(checksums, open(listing, "w"))
PY
