// tests/ssl/CertificateMaker.h
// Makes keys and certificates with openssl req and ca in a scratch folder, for the chain and store tests.
#pragma once

#include "tests/ssl/SslPeers.h"

#include <string>
#include <vector>

namespace ssltest {

struct CertificateSpec {
    std::string name;     // files NAME.key, NAME.pem, NAME.der
    std::string subject;  // as openssl's -subj
    std::string issuer;   // a name made before; empty: self-signed
    int bits = 1024;
    std::string digest = "sha256";
    std::string start = {};   // -startdate, YYMMDDHHMMSSZ or YYYYMMDDHHMMSSZ; empty: now
    std::string end = {};     // -enddate; empty: 30 days
    std::string serial = {};  // hexadecimal, an even number of digits; empty: the next free one
    std::string extensions = "basicConstraints=critical,CA:TRUE";
};

// One certificate authority database in a scratch folder; openssl ca signs every certificate.
class CertificateMaker {
public:
    CertificateMaker()
    {
        m_config = m_folder.Path("ca.cnf");
        const std::string dir = m_folder.Path("");
        const std::string config = "[ca]\ndefault_ca = test\n[test]\ndatabase = " + dir +
            "index.txt\nnew_certs_dir = " + dir + "\nserial = " + dir +
            "serial\ndefault_md = sha256\npolicy = any\n"
            "unique_subject = no\ndefault_days = 30\n[any]\ncountryName = optional\n"
            "stateOrProvinceName = optional\nlocalityName = optional\n"
            "organizationName = optional\norganizationalUnitName = optional\n"
            "commonName = optional\n[req]\ndistinguished_name = dn\n[dn]\n";
        m_folder.Write("ca.cnf", Bytes(config.begin(), config.end()));
        m_folder.Write("index.txt", {});
    }

    // The path of the PEM certificate; empty when openssl failed.
    std::string Make(const CertificateSpec& spec)
    {
        const std::string key = Path(spec.name + ".key"), request = Path(spec.name + ".csr"),
                          pem = Path(spec.name + ".pem"), extensions = Path(spec.name + ".ext");
        m_folder.Write(spec.name + ".ext", Bytes(spec.extensions.begin(), spec.extensions.end()));
        // The database refuses a serial it has issued: unnamed serials count up from 0x10.
        char next[8];
        std::snprintf(next, sizeof next, "%02X", m_nextSerial++);
        const std::string serial = (spec.serial.empty() ? std::string(next) : spec.serial) + "\n";
        m_folder.Write("serial", Bytes(serial.begin(), serial.end()));
        Openssl({"req", "-config", m_config, "-new", "-newkey", "rsa:" + std::to_string(spec.bits), "-nodes", "-keyout",
                 key, "-out", request, "-subj", spec.subject, "-utf8"});
        std::vector<std::string> args = {"ca",        "-batch",      "-config",  m_config,  "-in",
                                         request,     "-out",        pem,        "-notext", "-md",
                                         spec.digest, "-preserveDN", "-extfile", extensions};
        if (spec.issuer.empty()) {
            args.insert(args.end(), {"-selfsign", "-keyfile", key});
        } else {
            args.insert(args.end(), {"-cert", Path(spec.issuer + ".pem"), "-keyfile", Path(spec.issuer + ".key")});
        }
        if (!spec.start.empty())
            args.insert(args.end(), {"-startdate", spec.start});
        if (!spec.end.empty())
            args.insert(args.end(), {"-enddate", spec.end});
        Openssl(args);
        Openssl({"x509", "-in", pem, "-outform", "DER", "-out", Path(spec.name + ".der")});
        return ReadAll(pem).empty() ? std::string() : pem;
    }

    Bytes Der(const std::string& name) const { return ReadAll(Path(name + ".der")); }
    std::string Path(const std::string& file) const { return m_folder.Path(file); }
    const ScratchFolder& Folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
    std::string m_config;
    unsigned m_nextSerial = 0x10;
};

}  // namespace ssltest
