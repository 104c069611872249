/*
 * Builds a minimal installer package from nothing through the Windows Installer database
 * functions. The summary information is written first, then the Binary and CustomAction tables are
 * created and filled by SQL, and one commit at the end makes it all permanent. The custom action
 * rows refer to the DLL by the name of its Binary row, SetupAction.
 */
#include "ActionPackage.h"

#include <msiquery.h>
#include <gtest/gtest.h>

#include "StartMenuFixture.h"

namespace {

// Summary information properties a package needs to open.
const UINT kTemplate = 7, kPackageCode = 9, kSchema = 14, kWordCount = 15;

// Runs one SQL statement on a database, with the record's fields for its '?'.
UINT Sql(MSIHANDLE db, const wchar_t* query, MSIHANDLE params = 0) {
    MsiHandle view;
    UINT r = MsiDatabaseOpenViewW(db, query, view.Out());
    if (r != ERROR_SUCCESS) return r;
    r = MsiViewExecute(view.Get(), params);
    MsiViewClose(view.Get());
    return r;
}

}  // namespace

// ASSERT_EQ only returns from this function, so a caller that must not go on without the package
// has to check for a fatal failure itself.
void WriteActionPackage(const std::wstring& path, const wchar_t* actionDll,
                        const std::vector<const char*>& entries) {
    MsiHandle db, info;
    ASSERT_EQ(MsiOpenDatabaseW(path.c_str(), MSIDBOPEN_CREATE, db.Out()), ERROR_SUCCESS);
    // The 4 is the number of properties that may be set through this handle, and exactly four
    // follow; setting a fifth means raising it.
    ASSERT_EQ(MsiGetSummaryInformationW(db.Get(), nullptr, 4, info.Out()), ERROR_SUCCESS);
    MsiSummaryInfoSetPropertyW(info.Get(), kTemplate, VT_LPSTR, 0, nullptr, L"Intel;1033");
    MsiSummaryInfoSetPropertyW(info.Get(), kPackageCode, VT_LPSTR, 0, nullptr,
                               L"{6F0E2C1A-3B7D-4E59-A1C8-0D2F4B6E8A93}");
    MsiSummaryInfoSetPropertyW(info.Get(), kSchema, VT_I4, 200, nullptr, nullptr);
    MsiSummaryInfoSetPropertyW(info.Get(), kWordCount, VT_I4, 0, nullptr, nullptr);
    EXPECT_EQ(MsiSummaryInfoPersist(info.Get()), ERROR_SUCCESS);
    info.Reset();
    ASSERT_EQ(Sql(db.Get(), L"CREATE TABLE `Binary` (`Name` CHAR(72) NOT NULL, "
                            L"`Data` OBJECT NOT NULL PRIMARY KEY `Name`)"),
              ERROR_SUCCESS);
    ASSERT_EQ(Sql(db.Get(), L"CREATE TABLE `CustomAction` (`Action` CHAR(72) NOT NULL, "
                            L"`Type` SHORT NOT NULL, `Source` CHAR(72), `Target` CHAR(255) "
                            L"PRIMARY KEY `Action`)"),
              ERROR_SUCCESS);
    MsiHandle binary(MsiCreateRecord(1));
    // Loads the DLL file as a stream into the record's only field, which takes the place of the
    // '?' in the INSERT.
    ASSERT_EQ(MsiRecordSetStreamW(binary.Get(), 1, actionDll), ERROR_SUCCESS);
    EXPECT_EQ(Sql(db.Get(), L"INSERT INTO `Binary` (`Name`, `Data`) VALUES ('SetupAction', ?)",
                  binary.Get()),
              ERROR_SUCCESS);
    binary.Reset();
    for (const char* entry : entries) {
        std::wstring e = mgtest::Wide(entry);
        // Type 1 is a DLL stored in the Binary table, with Source naming its row and Target the
        // exported function. The entry is also the action's name and so the primary key: a
        // repeated entry fails to insert. It is pasted into the SQL, so it must not contain a
        // single quote.
        EXPECT_EQ(Sql(db.Get(), (L"INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, "
                                 L"`Target`) VALUES ('" + e + L"', 1, 'SetupAction', '" + e +
                                 L"')").c_str()),
                  ERROR_SUCCESS);
    }
    // The database was opened for transactions: closing it without this commit would discard the
    // tables and rows.
    EXPECT_EQ(MsiDatabaseCommit(db.Get()), ERROR_SUCCESS);
}
