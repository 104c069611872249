/*
 * Turns the bytes of a PE file into header fields, data directories and section headers, then
 * answers questions about them. Both constructors end in Parse, which walks the headers in file
 * order and stops at the first one that is missing or cut short, leaving the reason in error_. The
 * later queries start from a directory's RVA, turn it into a file offset through the section
 * table, and read there with a bounds check.
 */
#include "PeImage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "TestFiles.h"

namespace pktest {

namespace {

template <typename T>
bool ReadAt(const std::vector<BYTE>& bytes, size_t offset, T* out) {
    // Subtracting only after the first test keeps the unsigned arithmetic from wrapping. With 10
    // bytes and offset 8, a DWORD is refused because 2 < 4; on refusal *out keeps its old value.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(out, bytes.data() + offset, sizeof(T));
    return true;
}

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 0x7F can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

PeImage::PeImage(const std::wstring& path) {
    std::string data = ReadBytesFile(path);
    if (data.empty()) {
        error_ = "cannot read the file, or it is empty";
        return;
    }
    bytes_.assign(data.begin(), data.end());
    Parse();
}

PeImage::PeImage(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) { Parse(); }

void PeImage::Parse() {
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(bytes_, 0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
        error_ = "no MZ header";
        return;
    }
    size_t nt = static_cast<size_t>(dos.e_lfanew);
    DWORD signature = 0;
    // The order counts: file_ is filled by the last operand, so only once the signature has
    // matched.
    if (!ReadAt(bytes_, nt, &signature) || signature != IMAGE_NT_SIGNATURE ||
        !ReadAt(bytes_, nt + sizeof(DWORD), &file_)) {
        error_ = "no PE header";
        return;
    }
    size_t optional = nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
    WORD magic = 0;
    // A failed read leaves magic at 0, which ends in the unknown-magic branch below.
    ReadAt(bytes_, optional, &magic);
    DWORD directoryCount = 0;
    size_t directories = 0;
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        IMAGE_OPTIONAL_HEADER64 h;
        if (!ReadAt(bytes_, optional, &h)) {
            error_ = "short optional header";
            return;
        }
        is64_ = true;
        subsystem_ = h.Subsystem;
        dllCharacteristics_ = h.DllCharacteristics;
        directoryCount = h.NumberOfRvaAndSizes;
        directories = optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
    } else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        IMAGE_OPTIONAL_HEADER32 h;
        if (!ReadAt(bytes_, optional, &h)) {
            error_ = "short optional header";
            return;
        }
        subsystem_ = h.Subsystem;
        dllCharacteristics_ = h.DllCharacteristics;
        directoryCount = h.NumberOfRvaAndSizes;
        directories = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
    } else {
        error_ = "unknown optional header magic";
        return;
    }
    // The count comes from the file, so it is capped: 0xFFFFFFFF becomes 16, the size of the
    // DataDirectory array.
    directoryCount = std::min<DWORD>(directoryCount, IMAGE_NUMBEROF_DIRECTORY_ENTRIES);
    for (DWORD i = 0; i < directoryCount; ++i) {
        IMAGE_DATA_DIRECTORY d = {};
        ReadAt(bytes_, directories + i * sizeof(d), &d);
        directories_.push_back(d);
    }
    // The section table follows the optional header at the size the file header states, which need
    // not equal the size of the structure read above.
    size_t section = optional + file_.SizeOfOptionalHeader;
    for (WORD i = 0; i < file_.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER s;
        if (!ReadAt(bytes_, section + i * sizeof(s), &s)) {
            error_ = "short section table";
            return;
        }
        sections_.push_back(s);
    }
}

IMAGE_DATA_DIRECTORY PeImage::Directory(int index) const {
    // An absent directory reads as all zeros, which the callers take to mean that there is no such
    // table.
    if (index < 0 || static_cast<size_t>(index) >= directories_.size()) return {};
    return directories_[index];
}

size_t PeImage::Offset(DWORD rva) const {
    for (const IMAGE_SECTION_HEADER& s : sections_) {
        // Example: with VirtualAddress 0x1000 and PointerToRawData 0x400, RVA 0x1234 gives 0x634.
        // An RVA past the raw data has no bytes in the file and matches nothing here.
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress < s.SizeOfRawData)
            return s.PointerToRawData + (rva - s.VirtualAddress);
    }
    return 0;
}

std::string PeImage::StringAt(DWORD rva) const {
    size_t at = Offset(rva);
    if (at == 0 || at >= bytes_.size()) return std::string();
    const char* p = reinterpret_cast<const char*>(bytes_.data() + at);
    // strnlen stops at the end of the file when no terminator comes first.
    return std::string(p, strnlen(p, bytes_.size() - at));
}

std::vector<std::string> PeImage::ImportedDlls() const {
    std::vector<std::string> names;
    // Both tables end with an entry whose name is 0.
    DWORD imports = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress;
    // An offset of 0 means no table, so the loop never starts. A DLL present in both tables is
    // listed twice.
    for (size_t at = imports ? Offset(imports) : 0; at; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR d;
        if (!ReadAt(bytes_, at, &d) || !d.Name) break;
        names.push_back(Lower(StringAt(d.Name)));
    }
    DWORD delayed = Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress;
    for (size_t at = delayed ? Offset(delayed) : 0; at; at += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
        IMAGE_DELAYLOAD_DESCRIPTOR d;
        if (!ReadAt(bytes_, at, &d) || !d.DllNameRVA) break;
        names.push_back(Lower(StringAt(d.DllNameRVA)));
    }
    return names;
}

DWORD PeImage::SafeSehHandlerCount() const {
    IMAGE_DATA_DIRECTORY dir = Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
    IMAGE_LOAD_CONFIG_DIRECTORY32 config = {};
    if (is64_ || !dir.VirtualAddress || !ReadAt(bytes_, Offset(dir.VirtualAddress), &config)) return 0;
    // Older load configurations end before the SafeSEH fields.
    if (config.Size < offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerCount) + sizeof(DWORD)) return 0;
    // Without a handler table the count is ignored.
    return config.SEHandlerTable ? config.SEHandlerCount : 0;
}

std::vector<BYTE> PeImage::SectionBytes(const IMAGE_SECTION_HEADER& s) const {
    // Both ends are clamped to the file: in a 0x1000-byte file, a section at 0xE00 with size 0x400
    // yields 0x200 bytes, and one starting past the end yields none.
    size_t begin = std::min<size_t>(s.PointerToRawData, bytes_.size());
    size_t end = std::min<size_t>(begin + s.SizeOfRawData, bytes_.size());
    return std::vector<BYTE>(bytes_.begin() + begin, bytes_.begin() + end);
}

}  // namespace pktest
