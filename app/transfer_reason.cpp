/*
 * Turns the status a transfer ended with into words. A positive status is the server's own code,
 * and the deadline code carries the run's time bound. Any other code is looked up first in the
 * table of its direction, then in the shared table, and a generic phrase covers codes in neither.
 * transferSentence only capitalises and punctuates what transferReason gives.
 */
#include "app/transfer_reason.h"

#include <iterator>

#include "net/http_status.h"

namespace {

// Tables of these are searched linearly and the first matching status wins.
struct CodeText {
  int32_t status;
  const char* text;
};

// Codes both directions can meet. The rest belong to one direction: -4
// differs, since a download writes a local file and an upload reads one.
constexpr CodeText kShared[] = {
    {kStatusUnreadable, "the server's answer has no status code that can be read"},
    {kStatusSendFailed, "sending to the server failed"},
    {kStatusConnectFailed, "the server could not be reached"},
    {kStatusIncomplete, "the server's answer stopped short"},
    {kStatusHeaderTooLong, "the header of the server's answer did not end"},
    {kStatusClosedUnanswered, "the server closed the connection without answering"},
};

constexpr CodeText kDownloadOnly[] = {
    {kStatusHttpsRefused, "https is not supported"},
    {kStatusLocalFileFailed, "the local file could not be written"},
    {kStatusFileExists, "the local file already exists"},
    {kStatusBadLength, "the answer's Content-Length cannot be trusted"},
    {kStatusEncodedBody, "the answer's body is content-encoded"},
    {kStatusBodyTooLong, "the answer is longer than any graph file"},
    {kStatusBodyRejected, "the answer does not load as a graph file"},
};

// The upload's sending step names the file in its own words (console texts
// of earlier versions).
constexpr CodeText kUploadOnly[] = {
    {kStatusSendFailed, "sending the file to the server failed"},
    {kStatusLocalFileFailed, "the file could not be read"},
    {kStatusUploadFileMissing, "the file could not be read"},
};

// Gives nullptr when the status is absent, so the caller can fall through to the next table.
const char* find(const CodeText* begin, const CodeText* end, int32_t status) {
  for (const CodeText* entry = begin; entry != end; ++entry) {
    if (entry->status == status) {
      return entry->text;
    }
  }
  return nullptr;
}

}  // namespace

std::string transferReason(Transfer direction, int32_t status, int seconds) {
  // For example, 500 gives "the server answered 500"; zero and negative values are the client's
  // own codes.
  if (status > 0) {
    return "the server answered " + std::to_string(status);
  }
  if (status == kStatusDeadlinePassed) {
    return "the server did not finish within " + std::to_string(seconds) + " seconds";
  }
  // The direction's table is searched before the shared one, so the upload's wording for
  // kStatusSendFailed replaces the shared text.
  const bool upload = direction == Transfer::Upload;
  const char* text = upload ? find(std::begin(kUploadOnly), std::end(kUploadOnly), status)
                            : find(std::begin(kDownloadOnly), std::end(kDownloadOnly), status);
  if (text == nullptr) {
    text = find(std::begin(kShared), std::end(kShared), status);
  }
  if (text != nullptr) {
    return text;
  }
  // Reached by any non-positive code that neither table lists.
  return upload ? "the upload failed" : "the download failed";
}

std::string transferSentence(Transfer direction, int32_t status, int seconds) {
  std::string sentence = transferReason(direction, status, seconds);
  // Only a lower-case ASCII first letter is raised: "the server answered 404" becomes "The server
  // answered 404.".
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  }
  return sentence + ".";
}
