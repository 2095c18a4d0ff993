package vantor.android.messaging;

import vantor.android.App;

/**
 * The part every address shares: its type, the installation it names or lives on, and the app.
 * {@link #id()} is what the address names within its type (a member, channel or community id,
 * the system id, or the install id), by which finds match it.
 */
public abstract class BaseAddress implements Address {
    private final int type;
    private final String installId;
    private volatile App app;

    protected BaseAddress(int type, String installId, App app) {
        this.type = type;
        this.installId = installId == null ? "" : installId;
        this.app = app;
    }

    @Override
    public int getType() { return type; }
    public String getInstallId() { return installId; }
    public App getApp() { return app; }

    protected void app(App app) { this.app = app; }

    public abstract String id();
}
