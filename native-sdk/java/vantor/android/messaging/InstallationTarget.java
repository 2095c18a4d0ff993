package vantor.android.messaging;

import vantor.android.App;

/** An installation, by its install id. */
public final class InstallationTarget extends BaseAddress implements TargetAddress {
    public InstallationTarget(String installId) {
        this(installId, null);
    }

    public InstallationTarget(String installId, App app) {
        super(AddressTypes.INSTALL_INSTANCE, installId, app);
    }

    public InstallationTarget setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return getInstallId(); }
}
