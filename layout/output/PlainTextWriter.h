// layout/output/PlainTextWriter.h
// The plain-text form of a parse tree: laid out afresh on a text device, painted page box by page box, saved to a file.
#pragma once

#include <cstdio>
#include <string>

class LogicalDocument;
class OutputDeviceOwner;
class TextGridDevice;
struct HTMLayoutInfo;

// The columns and rows of saved text.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 32767;

// Lays the tree out afresh for the device, whole (a layout stack and a memory pool of its own,
// no budget), at the device's rendering width and height, with the run values of `base` (the
// host, document data, settings, image list and form values; its device, root box and sizes are
// not used). Then every top-level box (the pages of a page set, else the root box) is fitted
// to the grid and painted once for each page the device hands out, and the last page is ended
// too. The layout is freed afterwards and the tree's cached word widths are dropped before and
// after, so that widths never pass between this device and another. Returns the device's output
// status (2: a write failed, GetOutputError tells why).
int FormatAsText(LogicalDocument& document, TextGridDevice& device, const HTMLayoutInfo& base);

// Writes the tree's text to the stream: 80 columns, lines ending in CR LF. False, with the
// reason, when a write failed; the stream is flushed but not closed.
bool WriteDocumentText(LogicalDocument& document, const HTMLayoutInfo& base, std::FILE* stream,
                       OutputDeviceOwner* owner, std::string* error);

// Saves the tree's text as the file: written to a temporary file beside it and renamed over it
// once every byte is on disk, so that a failed save keeps the old file. False, with the reason,
// when the file could not be made, written or renamed.
bool SaveDocumentAsText(LogicalDocument& document, const HTMLayoutInfo& base, const std::string& fileName,
                        OutputDeviceOwner* owner, std::string* error);
