/*
 * Encodes float channels to an Ogg Vorbis file with libvorbis and libogg. Samples go in by blocks,
 * the encoder turns them into packets, the stream gathers packets into pages, and the pages are
 * written to the file. Header packets must come first and the end-of-stream mark last.
 */
#include "tools/sound_maker/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "tools/sound_maker/synth.h"

namespace soundmaker {

bool WriteOggVorbis(const std::string& path, const std::vector<std::vector<float>>& channels,
                    float quality, std::string& error) {
  // The frame count is taken from channel 0, so a second channel must be at least as long.
  if (channels.empty() || channels.size() > 2 || channels[0].empty()) {
    error = path + ": nothing to encode";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write the file";
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, static_cast<long>(channels.size()), kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(file);
    error = path + ": the encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tovarin sound maker");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x70764F53);
  bool ok = true;
  // After one failed write ok stays false and later writes are skipped, while encoding runs on to
  // the shared cleanup.
  auto writePage = [&](const ogg_page& page) {
    ok = ok && std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
                   static_cast<size_t>(page.header_len);
    ok = ok && std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
                   static_cast<size_t>(page.body_len);
  };

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing closes the header pages even when they are not full, since Ogg Vorbis requires audio
  // to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  // Takes out every block that is ready; run it after each vorbis_analysis_wrote so finished audio
  // does not pile up in the encoder.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) writePage(page);
      }
    }
  };
  const size_t frames = channels[0].size();
  constexpr size_t kBlock = 4096;
  // 10000 frames go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < frames; at += kBlock) {
    const size_t n = std::min(kBlock, frames - at);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t c = 0; c < channels.size(); ++c)
      std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(at), n, buffer[c]);
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Zero samples marks the end of the stream, which lets the encoder release its last blocks to
  // the final drain.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose stands first so the file is closed even after an error, and a failure to write out
  // buffered data is still caught.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) error = path + ": writing failed";
  return ok;
}

}  // namespace soundmaker
