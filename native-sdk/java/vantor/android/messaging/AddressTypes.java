package vantor.android.messaging;

/** The address type numbers, as they cross the bridge. */
public final class AddressTypes {
    public static final int SYSTEM = 0, INSTALL_INSTANCE = 1, MEMBER = 2, COMMUNITY = 3, CHANNEL = 4;
    public static final String[] NAMES = {"System", "InstallInstance", "Member", "Community", "Channel"};

    private AddressTypes() {}
}
