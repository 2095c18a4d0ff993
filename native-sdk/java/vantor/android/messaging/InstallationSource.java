package vantor.android.messaging;

import vantor.android.App;

/** An installation, by its install id. */
public final class InstallationSource extends BaseAddress implements SourceAddress {
    public InstallationSource(String installId) {
        this(installId, null);
    }

    public InstallationSource(String installId, App app) {
        super(AddressTypes.INSTALL_INSTANCE, installId, app);
    }

    public InstallationSource setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return getInstallId(); }
}
