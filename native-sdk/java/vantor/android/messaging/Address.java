package vantor.android.messaging;

/** What a message's source or target names: one of the address type numbers of {@link AddressTypes}. */
public interface Address {
    int getType();
}
