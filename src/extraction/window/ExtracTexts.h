#pragma once

#include <QString>

// The extraction window's named texts: each is looked up under
// "ExtracWindow.<name>" for the user's language and falls back to its
// default text.
namespace cv::ExtracTexts {

QString acrossText();
QString CropHelpTag();
QString CropText();
QString downText();
QString labelSize();
QString move();
QString moveHelpTag();
QString PDFPage();
QString repeatsButtonHelpTag();
QString repeatsButtonText();
QString rotation();
QString scale();

} // namespace cv::ExtracTexts
