#include "search/storefront/SearchEngine.h"
#include "search/storefront/StringExtension.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Expected values come from the service's published signing example and from Python's
// base64, hmac and urllib.parse.quote(safe="-_.!~*'()"); none is computed by our code.

TEST(Escaping, KeepsUnreservedMarksAndEscapesEveryOtherByte)
{
    const QList<std::pair<QString, QString>> cases{
        {"", ""},
        {"AZaz09~*'()!-_.", "AZaz09~*'()!-_."},
        {"a b&c=d+e/f", "a%20b%26c%3Dd%2Be%2Ff"},
        {"/;?:@&=+$,", "%2F%3B%3F%3A%40%26%3D%2B%24%2C"},
        {"100%25", "100%2525"},
        {"\"#<>[]\\^`{|}", "%22%23%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
        {QString::fromUtf8("\x00\x1f\x7f", 3), "%00%1F%7F"},
        {QString::fromUtf8("\u00e9\U0001F600"), "%C3%A9%F0%9F%98%80"}};
    for (const auto &[text, escaped] : cases)
        EXPECT_EQ(stringByEscapingHTTPReserved(text), escaped);
}

TEST(Signing, SortsByBytesAndMatchesThePublishedExampleAndOurShape)
{
    // Upper case sorts before lower case, whatever follows; a prefix sorts first.
    EXPECT_LT(stringByteSort(QStringLiteral("Zebra"), QStringLiteral("apple")), 0);
    EXPECT_LT(stringByteSort(QStringLiteral("Item"), QStringLiteral("ItemPage")), 0);
    EXPECT_GT(stringByteSort(QStringLiteral("\u00e9"), QStringLiteral("z")), 0);

    // The service guide's REST example (secret "1234567890"), with its own path /onca/xml.
    const QString query = SearchEngine::queryStringForParameterDictionary(
        {{"Service", "AWSECommerceService"}, {"AWSAccessKeyId", "AKIAIOSFODNN7EXAMPLE"}, {"Operation", "ItemLookup"},
         {"ItemId", "0679722769"}, {"ResponseGroup", "ItemAttributes,Offers,Images,Reviews"},
         {"Version", "2009-01-06"}, {"Timestamp", "2009-01-01T12:00:00Z"}});
    EXPECT_EQ(query, QStringLiteral("AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&ItemId=0679722769&Operation=ItemLookup"
                                    "&ResponseGroup=ItemAttributes%2COffers%2CImages%2CReviews"
                                    "&Service=AWSECommerceService&Timestamp=2009-01-01T12%3A00%3A00Z"
                                    "&Version=2009-01-06"));
    EXPECT_EQ(SearchEngine::makeSignature(QStringLiteral("1234567890"),
                                          (QStringLiteral("GET\nwebservices.amazon.com\n/onca/xml\n") + query).toLatin1()),
              QStringLiteral("M%2Fy0%2BEAFFGaUAp4bWv%2FWEuXYah99pVsxvqtAuC8YN7I%3D"));

    const QString ours = QStringLiteral(
        "AWSAccessKeyId=AKIAPLACEHOLDER00000&ItemPage=2&Keywords=Blue%20Moon&Operation=ItemSearch"
        "&ResponseGroup=Large&SearchIndex=Music&Service=AWSECommerceService&Timestamp=2009-03-07T08%3A05%3A09Z");
    const QString toSign = SearchEngine::signatureInputForQueryString(ours, QStringLiteral("webservices.amazon.de"));
    EXPECT_EQ(toSign, QStringLiteral("GET\nwebservices.amazon.de\n/onca/soap\n") + ours);
    EXPECT_EQ(SearchEngine::makeSignature(ServiceConfig::placeholderSecretKey, toSign.toLatin1()),
              QStringLiteral("zgBiA15SLNdrb43jHehmlwowmj4pGxWstNgFDnM9R2E%3D"));
    // A host with a port is signed as it stands.
    EXPECT_EQ(SearchEngine::makeSignature(QStringLiteral("1234567890"),
                                          SearchEngine::signatureInputForQueryString(ours, QStringLiteral("127.0.0.1:8089")).toLatin1()),
              QStringLiteral("VcKC7vOiy0jzc%2Bza83JM%2BVLUWuDMhETyZByo4rJH9Wk%3D"));
}

TEST(Timestamp, IsUtcWhateverTheLocalZone)
{
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati"); // UTC+14: a local-time slip would show as a different day or hour
    tzset();
    const QString stamp = SearchEngine::utcTimestamp();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    savedZone.isNull() ? qunsetenv("TZ") : qputenv("TZ", savedZone);
    tzset();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$")).match(stamp).hasMatch())
        << stamp.toStdString();
    EXPECT_LT(std::abs(QDateTime::fromString(stamp, Qt::ISODate).secsTo(now)), 3600);
}
