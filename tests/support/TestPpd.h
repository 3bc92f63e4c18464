#pragma once

#include <QByteArray>

namespace cv::test {

// A small PPD that the scheduler accepts for a queue (one 4 x 6 page size).
inline const QByteArray kTestPpd
    = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
      "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test\"\n"
      "*ShortNickName: \"Test\"\n*NickName: \"Test\"\n*PSVersion: \"(3010.000) 0\"\n"
      "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
      "*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
      "*cupsSNMPSupplies: False\n"
      "*OpenUI *PageSize: PickOne\n*DefaultPageSize: w288h432\n"
      "*PageSize w288h432/4x6: \"<</PageSize[288 432]/ImagingBBox null>>setpagedevice\"\n*CloseUI: *PageSize\n"
      "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: w288h432\n"
      "*PageRegion w288h432/4x6: \"<</PageSize[288 432]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
      "*DefaultImageableArea: w288h432\n*ImageableArea w288h432/4x6: \"0 0 288 432\"\n"
      "*DefaultPaperDimension: w288h432\n*PaperDimension w288h432/4x6: \"288 432\"\n";

} // namespace cv::test
