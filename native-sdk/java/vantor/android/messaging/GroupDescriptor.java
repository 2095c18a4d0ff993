package vantor.android.messaging;

/** Grouping of found messages: 0 by conversation, 1 by source type, 2 by target type. */
public final class GroupDescriptor {
    public static final int CONVERSATION = 0, SOURCE_TYPE = 1, TARGET_TYPE = 2;

    private final int field;

    public GroupDescriptor(int field) {
        this.field = field;
    }

    public int getField() { return field; }
}
