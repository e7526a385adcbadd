#include "search/HttpFetcher.h"
#include "search/storefront/SearchEngine.h"
#include "support/LocalCatalogue.h"
#include "support/TemporaryCatalogue.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>


namespace {

const QByteArray page = itemSearchAnswer({QStringLiteral("<Item><ASIN>B000000001</ASIN></Item>")});

// http://HOST/onca/soap?... for page 1 of the keywords, with one parameter changed (or removed
// by a null value), signed over the host with the secret.
QString signedUrl(const QString &host, const QString &keywords, const QString &secret, const QString &key = {},
                  const QString &value = {}, const QString &signedHost = {})
{
    QMap<QString, QString> parameters{
        {"AWSAccessKeyId", ServiceConfig::placeholderAccessKey}, {"ItemPage", "1"}, {"Keywords", keywords},
        {"Operation", "ItemSearch"}, {"ResponseGroup", "Large"}, {"SearchIndex", "Music"},
        {"Service", "AWSECommerceService"}, {"Timestamp", SearchEngine::utcTimestamp()}};
    if (!key.isEmpty())
        value.isNull() ? void(parameters.remove(key)) : void(parameters.insert(key, value));
    const QString query = SearchEngine::queryStringForParameterDictionary(parameters);
    const QString toSign = SearchEngine::signatureInputForQueryString(query, signedHost.isEmpty() ? host : signedHost);
    return QStringLiteral("http://%1/onca/soap?%2&Signature=%3").arg(host, query, SearchEngine::makeSignature(secret, toSign.toUtf8()));
}

// The HTTP status and the error code of an answer; "" for a page of results.
std::pair<long, std::string> verdictOf(const FetchResult &answer)
{
    pugi::xml_document document;
    document.load_buffer(answer.body.constData(), size_t(answer.body.size()));
    return {answer.httpStatus, document.select_node("//*[local-name()='Error']/*[local-name()='Code']").node().text().get()};
}

} // namespace

TEST(CatalogueService, VerifiesTheSignatureOfEveryRequest)
{
    TemporaryCatalogue catalogue;
    catalogue.addPage(QStringLiteral("Blue Moon"), 1, page);
    LocalCatalogue service(catalogue.path(), {ServiceConfig::placeholderAccessKey, QStringLiteral("1234567890"), 0});
    ASSERT_TRUE(service.isRunning());
    const QString host = service.host(), secret = QStringLiteral("1234567890"), keywords = QStringLiteral("Blue Moon");
    const QString good = signedUrl(host, keywords, secret);
    const std::pair<long, std::string> accepted{200, ""}, refused{403, "SignatureDoesNotMatch"};
    const QList<std::pair<QString, std::pair<long, std::string>>> cases{
        {good, accepted},
        {signedUrl(host, keywords, secret, "Timestamp", "2031-12-31T23:59:59Z"), accepted},
        {signedUrl(host, keywords, QStringLiteral("1234567891")), refused},
        {QString(good).replace(QStringLiteral("ItemPage=1"), QStringLiteral("ItemPage=2")), refused},
        {signedUrl(host, keywords, secret, {}, {}, QStringLiteral("webservices.amazon.de")), refused},
        {good.left(good.indexOf(QStringLiteral("&Signature="))), refused},
        {good + QStringLiteral("&Keywords=Blue%20Moon"), refused}, // a parameter twice was never signed as one
        {signedUrl(host, keywords, secret, "Timestamp", "2009-03-07T08:05:09.000Z"), refused},
        {signedUrl(host, keywords, secret, "Timestamp", QString()), refused},
        {signedUrl(host, keywords, secret, "AWSAccessKeyId", "AKIAIOSFODNN7EXAMPLE"), {403, "InvalidClientTokenId"}}};
    HttpFetcher fetcher;
    for (const auto &[url, verdict] : cases)
        EXPECT_EQ(verdictOf(fetcher.fetch(url)), verdict) << url.toStdString();
    EXPECT_EQ(fetcher.fetch(good).body, page);
}

TEST(CatalogueService, AnswersNoExactMatchesAndNeverServesOutsideItsFolder)
{
    // The folder served lies inside an outer folder that holds files a request must never reach.
    TemporaryCatalogue outer;
    outer.addFile(QStringLiteral("page-1.xml"), "OUTSIDE");
    outer.addFile(QStringLiteral("secret/page-1.xml"), "OUTSIDE");
    outer.addFile(QStringLiteral("secret.jpg"), "OUTSIDE");
    outer.addFile(QStringLiteral("root/Blue Moon/page-1.xml"), page);
    const QString root = outer.path() + QStringLiteral("/root");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/images")));
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/secret"), root + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/secret.jpg"), root + QStringLiteral("/images/linked.jpg")));
    LocalCatalogue service(root);
    ASSERT_TRUE(service.isRunning());

    HttpFetcher fetcher;
    const auto search = [&](const QString &keywords, const QString &itemPage = QStringLiteral("1")) {
        return fetcher.fetch(signedUrl(service.host(), keywords, ServiceConfig::placeholderSecretKey, "ItemPage", itemPage));
    };
    EXPECT_EQ(search(QStringLiteral("Blue Moon")).body, page);
    const std::pair<long, std::string> noMatch{200, "AWS.ECommerceService.NoExactMatches"};
    for (const QString keywords : {"blue moon", "", "<&\"unknown\">", "..", "../secret", "linked", "/", "../root/Blue Moon"})
        EXPECT_EQ(verdictOf(search(keywords)), noMatch) << keywords.toStdString();
    for (const QString itemPage : {"2", "0", "01", "-1", "x"})
        EXPECT_EQ(verdictOf(search(QStringLiteral("Blue Moon"), itemPage)), noMatch) << itemPage.toStdString();
    for (const QString path : {"/images/..%2F..%2Fsecret.jpg", "/images/linked.jpg", "/images/%2E%2E/%2E%2E/secret.jpg"}) {
        const FetchResult answer = fetcher.fetch(service.baseUrl() + path);
        EXPECT_EQ(answer.httpStatus, 404) << path.toStdString();
        EXPECT_FALSE(answer.body.contains("OUTSIDE")) << path.toStdString();
    }
}

TEST(CatalogueService, AHangEndsWhenTheClientLeaves)
{
    TemporaryCatalogue catalogue;
    catalogue.addPage(QStringLiteral("Faults"), 1, page);
    catalogue.addFault(QStringLiteral("Faults"), 2, "hang");
    LocalCatalogue service(catalogue.path());
    ASSERT_TRUE(service.isRunning());
    const QString host = service.host();
    const QString hang = signedUrl(host, QStringLiteral("Faults"), ServiceConfig::placeholderSecretKey, "ItemPage", "2");

    // More hanging requests than the service has workers: unless each hang ends when its
    // client gives up, the request after them would never be served.
    FetchLimits impatient;
    impatient.totalTimeout = std::chrono::milliseconds(500);
    impatient.maxConnectionsPerHost = impatient.maxConnections = 80;
    impatient.maxBytesHeld = 80 * impatient.maxBodyBytes;
    HttpFetcher fetcher(impatient);
    for (int i = 0; i < 80; ++i)
        fetcher.start(hang);
    while (const auto done = fetcher.next())
        EXPECT_EQ(done->second.failure, FetchFailure::TimedOut);
    EXPECT_EQ(HttpFetcher().fetch(signedUrl(host, QStringLiteral("Faults"), ServiceConfig::placeholderSecretKey)).body, page);
}
