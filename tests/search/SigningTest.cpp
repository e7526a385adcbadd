#include "search/SearchEngine.h"
#include "search/StringExtension.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Expected values come from the service's published signing example and from Python's
// base64, hmac and urllib.parse.quote(safe="-_.!~*'()"); none is computed by our code.

TEST(Escaping, KeepsUnreservedMarksAndEscapesEveryOtherByte)
{
    EXPECT_EQ(stringByEscapingHTTPReserved(QString()), QString());
    EXPECT_EQ(stringByEscapingHTTPReserved(QStringLiteral("AZaz09~*'()!-_.")), QStringLiteral("AZaz09~*'()!-_."));
    EXPECT_EQ(stringByEscapingHTTPReserved(QStringLiteral("a b&c=d+e/f")), QStringLiteral("a%20b%26c%3Dd%2Be%2Ff"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QStringLiteral("/;?:@&=+$,")),
              QStringLiteral("%2F%3B%3F%3A%40%26%3D%2B%24%2C"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QStringLiteral("100%25")), QStringLiteral("100%2525"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QStringLiteral("\"#<>[]\\^`{|}")),
              QStringLiteral("%22%23%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QString::fromUtf8("\x00\x1f\x7f", 3)), QStringLiteral("%00%1F%7F"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QString::fromUtf8("\u00e9")), QStringLiteral("%C3%A9"));
    EXPECT_EQ(stringByEscapingHTTPReserved(QString::fromUtf8("\U0001F600")), QStringLiteral("%F0%9F%98%80"));
}

TEST(QueryString, SortsKeysByBytesAndEscapesValuesOnly)
{
    EXPECT_EQ(SearchEngine::queryStringForParameterDictionary({}), QString());
    EXPECT_EQ(SearchEngine::queryStringForParameterDictionary({{QStringLiteral("k"), QStringLiteral("v w")}}),
              QStringLiteral("k=v%20w"));
    // Upper case sorts before lower case, whatever follows; a prefix sorts first.
    EXPECT_LT(stringByteSort(QStringLiteral("Zebra"), QStringLiteral("apple"), nullptr), 0);
    EXPECT_LT(stringByteSort(QStringLiteral("Item"), QStringLiteral("ItemPage"), nullptr), 0);
    EXPECT_GT(stringByteSort(QStringLiteral("\u00e9"), QStringLiteral("z"), nullptr), 0);
    EXPECT_EQ(stringByteSort(QStringLiteral("Same"), QStringLiteral("Same"), nullptr), 0);
}

TEST(Signing, MatchesThePublishedExample)
{
    // The service guide's REST example (secret "1234567890"), with its own path /onca/xml.
    const QMap<QString, QString> parameters{
        {QStringLiteral("Service"), QStringLiteral("AWSECommerceService")},
        {QStringLiteral("AWSAccessKeyId"), QStringLiteral("AKIAIOSFODNN7EXAMPLE")},
        {QStringLiteral("Operation"), QStringLiteral("ItemLookup")},
        {QStringLiteral("ItemId"), QStringLiteral("0679722769")},
        {QStringLiteral("ResponseGroup"), QStringLiteral("ItemAttributes,Offers,Images,Reviews")},
        {QStringLiteral("Version"), QStringLiteral("2009-01-06")},
        {QStringLiteral("Timestamp"), QStringLiteral("2009-01-01T12:00:00Z")},
    };
    const QString query = SearchEngine::queryStringForParameterDictionary(parameters);
    EXPECT_EQ(query, QStringLiteral("AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&ItemId=0679722769&Operation=ItemLookup"
                                    "&ResponseGroup=ItemAttributes%2COffers%2CImages%2CReviews"
                                    "&Service=AWSECommerceService&Timestamp=2009-01-01T12%3A00%3A00Z"
                                    "&Version=2009-01-06"));
    const QString stringToSign = QStringLiteral("GET\nwebservices.amazon.com\n/onca/xml\n") + query;
    EXPECT_EQ(SearchEngine::makeSignature(QStringLiteral("1234567890"), stringToSign.toLatin1()),
              QStringLiteral("M%2Fy0%2BEAFFGaUAp4bWv%2FWEuXYah99pVsxvqtAuC8YN7I%3D"));
}

TEST(Signing, SignsOurOwnRequestShape)
{
    const QString query = QStringLiteral(
        "AWSAccessKeyId=AKIAPLACEHOLDER00000&ItemPage=2&Keywords=Blue%20Moon&Operation=ItemSearch"
        "&ResponseGroup=Large&SearchIndex=Music&Service=AWSECommerceService&Timestamp=2009-03-07T08%3A05%3A09Z");
    const QString toSign = SearchEngine::signatureInputForQueryString(query, QStringLiteral("webservices.amazon.de"));
    EXPECT_EQ(toSign, QStringLiteral("GET\nwebservices.amazon.de\n/onca/soap\n") + query);
    EXPECT_EQ(SearchEngine::makeSignature(QStringLiteral("PlaceholderSecretKeyForTagwrightDemo0000"), toSign.toLatin1()),
              QStringLiteral("zgBiA15SLNdrb43jHehmlwowmj4pGxWstNgFDnM9R2E%3D"));

    // A host with a port is signed as it stands.
    const QString local = SearchEngine::signatureInputForQueryString(query, QStringLiteral("127.0.0.1:8089"));
    const QString signature = SearchEngine::makeSignature(QStringLiteral("1234567890"), local.toLatin1());
    EXPECT_EQ(signature, QStringLiteral("VcKC7vOiy0jzc%2Bza83JM%2BVLUWuDMhETyZByo4rJH9Wk%3D"));
    EXPECT_FALSE(signature.contains(u'+') || signature.contains(u'/') || signature.contains(u'='));

    EXPECT_TRUE(SearchEngine::signatureInputForQueryString(QStringLiteral("a=b"), QString())
                    .startsWith(QStringLiteral("GET\n\n/onca/soap\n")));
}

TEST(Timestamp, IsUtcWhateverTheLocalZone)
{
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati"); // UTC+14: a local-time slip would show as a different day
    tzset();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString stamp = SearchEngine::utcTimestamp();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"))
                    .match(stamp)
                    .hasMatch())
        << stamp.toStdString();
    const QDateTime parsed = QDateTime::fromString(stamp, Qt::ISODate);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_GE(parsed.toSecsSinceEpoch(), before);
    EXPECT_LE(parsed.toSecsSinceEpoch(), after);
}
