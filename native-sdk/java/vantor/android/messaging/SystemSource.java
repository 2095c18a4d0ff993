package vantor.android.messaging;

import vantor.android.App;

public final class SystemSource extends BaseAddress implements SourceAddress {
    private final String systemId;

    public SystemSource(String systemId) {
        this(systemId, "", null);
    }

    public SystemSource(String systemId, String installId, App app) {
        super(AddressTypes.SYSTEM, installId, app);
        this.systemId = systemId;
    }

    public String getSystemId() { return systemId; }

    public SystemSource setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return systemId; }
}
