// A PE file read as bytes, the way a binary analyzer reads it: nothing of it
// is loaded or run, so a 32-bit image reads as well as a 64-bit one.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace pktest {

class PeImage {
public:
    // Reads and parses the file; on failure Error() says why and every
    // reader below returns zero or an empty list.
    explicit PeImage(const std::wstring& path);
    // Parses bytes already in memory (a test alters a copy of a real file).
    explicit PeImage(std::vector<BYTE> bytes);

    const std::string& Error() const { return error_; }
    bool Is64() const { return is64_; }
    WORD Machine() const { return file_.Machine; }
    WORD FileCharacteristics() const { return file_.Characteristics; }
    WORD Subsystem() const { return subsystem_; }
    WORD DllCharacteristics() const { return dllCharacteristics_; }
    const std::vector<IMAGE_SECTION_HEADER>& Sections() const { return sections_; }
    IMAGE_DATA_DIRECTORY Directory(int index) const;

    // Names of the DLLs in the import and delay-import tables, lower case.
    std::vector<std::string> ImportedDlls() const;
    // Number of handlers in the 32-bit load configuration's SafeSEH table.
    DWORD SafeSehHandlerCount() const;
    // The raw bytes of a section as they lie in the file.
    std::vector<BYTE> SectionBytes(const IMAGE_SECTION_HEADER& section) const;
    const std::vector<BYTE>& Bytes() const { return bytes_; }

    // File offset of an RVA inside a section's raw data, or 0.
    size_t Offset(DWORD rva) const;

private:
    void Parse();
    std::string StringAt(DWORD rva) const;

    std::vector<BYTE> bytes_;
    std::string error_;
    bool is64_ = false;
    IMAGE_FILE_HEADER file_ = {};
    WORD subsystem_ = 0;
    WORD dllCharacteristics_ = 0;
    std::vector<IMAGE_DATA_DIRECTORY> directories_;
    std::vector<IMAGE_SECTION_HEADER> sections_;
};

}  // namespace pktest
