#pragma once
// The worksheet laid out on A4 as a PDF: the sheet for the pupil, then the
// answer key for the teacher starting on a page of its own.
#include <vector>

#include "Worksheet.h"

namespace tisk {

// Throws Exception when cairo cannot make the document.
std::vector<unsigned char> RenderPdf(const Worksheet& sheet);

} // namespace tisk
