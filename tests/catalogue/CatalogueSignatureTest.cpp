#include "CatalogueRequests.h"
#include "support/LocalCatalogue.h"
#include "support/TemporaryCatalogue.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

const QByteArray page = itemSearchAnswer({QStringLiteral("<Item><ASIN>B000000001</ASIN></Item>")});

// The root element's name and the error code of a top-level error answer.
std::pair<std::string, std::string> errorAnswer(const QByteArray &body)
{
    pugi::xml_document document;
    if (!document.load_buffer(body.constData(), size_t(body.size())))
        return {"(not XML)", ""};
    const pugi::xml_node root = document.document_element();
    return {root.name(), root.child("Error").child("Code").text().get()};
}

class CatalogueSignature : public ::testing::Test {
protected:
    static TemporaryCatalogue makeCatalogue()
    {
        TemporaryCatalogue catalogue;
        catalogue.addPage(QStringLiteral("Blue Moon"), 1, page);
        return catalogue;
    }

    QMap<QString, QString> parameters() const
    {
        return itemSearchParameters(QStringLiteral("Blue Moon"), QStringLiteral("1"), options.accessKey);
    }

    void expectRefused(const HttpAnswer &answer, const char *code = "SignatureDoesNotMatch")
    {
        EXPECT_EQ(answer.status, 403);
        EXPECT_EQ(errorAnswer(answer.body), std::make_pair(std::string("ItemSearchErrorResponse"), std::string(code)));
        EXPECT_FALSE(answer.body.contains("B000000001"));
    }

    TemporaryCatalogue catalogue = makeCatalogue();
    LocalCatalogueOptions options{QStringLiteral("AKIAIOSFODNN7EXAMPLE"), QStringLiteral("1234567890"), 0};
    LocalCatalogue service{catalogue.path(), options};
};

} // namespace

TEST_F(CatalogueSignature, SignsOverTheHostHeaderAsReceived)
{
    ASSERT_TRUE(service.isRunning());
    // Computed independently with Python's hmac and base64 over
    // "GET\nwebservices.amazon.de\n/onca/soap\n" and this query, with the secret 1234567890.
    const QString query = QStringLiteral(
        "AWSAccessKeyId=AKIAIOSFODNN7EXAMPLE&ItemPage=1&Keywords=Blue%20Moon&Operation=ItemSearch"
        "&ResponseGroup=Large&SearchIndex=Music&Service=AWSECommerceService&Timestamp=2009-03-07T08%3A05%3A09Z");
    const QString url = service.baseUrl() + QStringLiteral("/onca/soap?") + query
                        + QStringLiteral("&Signature=lpXTMxCzmsaaM9AMSZgDnJzkZ%2Famnd2vp4luAsLzKPk%3D");
    HttpGetOptions asServiceHost;
    asServiceHost.headers = {"Host: webservices.amazon.de"};
    EXPECT_EQ(httpGet(url, asServiceHost).status, 200);
    // The same signature does not hold for the host the request really carries.
    expectRefused(httpGet(url));
}

TEST_F(CatalogueSignature, RefusesWrongSecretAlteredQueryOtherHostAndUnknownKey)
{
    ASSERT_TRUE(service.isRunning());
    expectRefused(httpGet(signedUrl(service.host(), parameters(), QStringLiteral("1234567891"))));

    QString altered = signedUrl(service.host(), parameters(), options.secretKey);
    altered.replace(QStringLiteral("ItemPage=1"), QStringLiteral("ItemPage=2"));
    expectRefused(httpGet(altered));

    QString otherHost = signedUrl(QStringLiteral("webservices.amazon.de"), parameters(), options.secretKey);
    otherHost.replace(QStringLiteral("webservices.amazon.de"), service.host());
    expectRefused(httpGet(otherHost));

    QString unsignedUrl = signedUrl(service.host(), parameters(), options.secretKey);
    unsignedUrl.truncate(unsignedUrl.indexOf(QStringLiteral("&Signature=")));
    expectRefused(httpGet(unsignedUrl));

    // A parameter sent twice cannot have been signed as one dictionary.
    expectRefused(httpGet(signedUrl(service.host(), parameters(), options.secretKey)
                          + QStringLiteral("&Keywords=Blue%20Moon")));

    for (const QJsonObject &line : service.logLines())
        EXPECT_FALSE(line[u"signatureVerified"].toBool());

    QMap<QString, QString> otherKey = parameters();
    otherKey[QStringLiteral("AWSAccessKeyId")] = ServiceConfig::placeholderAccessKey;
    expectRefused(httpGet(signedUrl(service.host(), otherKey, options.secretKey)), "InvalidClientTokenId");
}

TEST_F(CatalogueSignature, RequiresTheTimestampShape)
{
    ASSERT_TRUE(service.isRunning());
    for (const QString &timestamp : {QStringLiteral("2009-03-07T08:05:09Z"), QStringLiteral("2031-12-31T23:59:59Z")}) {
        QMap<QString, QString> signedParameters = parameters();
        signedParameters[QStringLiteral("Timestamp")] = timestamp;
        EXPECT_EQ(httpGet(signedUrl(service.host(), signedParameters, options.secretKey)).status, 200);
    }
    for (const QString &timestamp : {QStringLiteral("2009-03-07T08:05:09.000Z"), QStringLiteral("2009-03-07 08:05:09"),
                                     QStringLiteral("2009-03-07T08:05:09+01:00"), QStringLiteral("2009-3-7T8:05:09Z"),
                                     QStringLiteral("")}) {
        QMap<QString, QString> signedParameters = parameters();
        signedParameters[QStringLiteral("Timestamp")] = timestamp;
        expectRefused(httpGet(signedUrl(service.host(), signedParameters, options.secretKey)));
    }
    QMap<QString, QString> withoutTimestamp = parameters();
    withoutTimestamp.remove(QStringLiteral("Timestamp"));
    expectRefused(httpGet(signedUrl(service.host(), withoutTimestamp, options.secretKey)));
}
