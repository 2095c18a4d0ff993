package vantor.android.messaging;

import vantor.android.App;

public final class SystemTarget extends BaseAddress implements TargetAddress {
    private final String systemId;

    public SystemTarget(String systemId) {
        this(systemId, "", null);
    }

    public SystemTarget(String systemId, String installId, App app) {
        super(AddressTypes.SYSTEM, installId, app);
        this.systemId = systemId;
    }

    public String getSystemId() { return systemId; }

    public SystemTarget setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return systemId; }
}
