#pragma once

#include <QString>

// What tells the seven browser pages apart: the table listed, the instant-data code bound as
// :dataType and the page key, by soundRecodeDialogType.
namespace BrowserPages {

constexpr int kCount = 7;

bool isValid(int pageType);
bool isInstant(int pageType);
// The instantTime.dataType code of an instant-data page; empty for the recordings page.
QString instantCode(int pageType);
// The untranslated page key (context "soundRecodeView").
const char* pageKey(int pageType);

// The list statements; windowed adds the time window.
QString listStatement(int pageType, bool windowed);

} // namespace BrowserPages
