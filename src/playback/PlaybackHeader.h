#pragma once
// The preview's view of a WAV header: the wave output engine reads its track through a plain,
// unbuffered file and learns here, from the one WAV reader, where the audio starts.

#include "wave/ByteFile.h"
#include "wave/WaveLib.h"

#include <cstdint>

// Reads the header from the start of the file with the one WAV reader and fills header. On
// return the file stands at the first audio byte and dataStart holds that offset. Refusals raise
// WaveError with the preview's texts ("Error: invalid WAV header" for a damaged structure,
// "Error: WAV file must be 16-bit format", or the 2 GB and PCM texts of WaveLib), and a file
// that is not mono or stereo, which the preview does not play, "Error: WAV file must be 1 or 2
// channels"; the file is left open for the caller to close.
void GetWaveHeader(ByteFile& file, WaveHeader& header, int32_t& dataStart);

// The same for the track player, under the list's policy: the plain one takes and refuses what
// the form above does, with the same texts; that of every format what the track list takes (the
// reader's text for a format refused, "Error: invalid WAV header" for a damaged structure, the
// PCM text for a compressed one). Returns what the reader found:
// the format to play (Format) and the audio's place and length (DataOffset, DataBytes; a
// recovered recording's up to the end of the file). On return the file stands at DataOffset.
WaveInfo GetWaveHeader(ByteFile& file, FormatPolicy policy);
