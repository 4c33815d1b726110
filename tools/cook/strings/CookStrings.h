#pragma once

namespace kestrel::cook {

class Cook;

/// Merges the files of each folder `strings/<language>/` into that language's table, and writes the manifest.
/// A key given twice, a malformed format item, and a key that only one of English and another language has are faults.
void CookStrings(Cook& cook);

} // namespace kestrel::cook
