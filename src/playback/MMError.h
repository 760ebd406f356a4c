#pragma once
// Texts of the wave-output and mixer service's result codes, and the two raisers that report
// them (and the playback header reader's refusals) as WaveError.

#include <cstdint>
#include <string>

// The message for a result code; "Error N" for a code without a text of its own.
std::string MMErrorText(int32_t code);

// Nothing for 0; otherwise raises WaveError "MMErrorText(code)\r\ncontext".
void CheckMMResult(int32_t code, const std::string& context);

// Nothing when ok; otherwise raises WaveError "Error: message".
void CheckCondition(bool ok, const std::string& message);
