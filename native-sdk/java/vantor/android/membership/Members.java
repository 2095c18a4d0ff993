package vantor.android.membership;

import java.util.List;

import vantor.android.service.MembershipService;

/** The member commands; those without a member act for the current member. */
public final class Members {
    private Members() {}

    public static CreateMemberCommand create(Identity identity, MemberProfile profile) { return new CreateMemberCommand(identity, profile); }
    public static UnsetCurrentMemberCommand unsetCurrent() { return new UnsetCurrentMemberCommand(); }
    public static FindMembersCommand find() { return new FindMembersCommand(); }
    public static Member getCurrent() { return MembershipService.get().current(); }

    public static FindOrCreateMemberCommand findOrCreate(Identity identity, MemberProfile profile) {
        return new FindOrCreateMemberCommand(identity, profile);
    }

    public static LinkIdentityCommand linkIdentity(Identity identity) { return new LinkIdentityCommand(identity); }
    public static UnlinkIdentityCommand unlinkIdentity(Identity identity) { return new UnlinkIdentityCommand(identity); }
    public static UpdateMemberProfileCommand updateProfile(MemberProfile profile) { return new UpdateMemberProfileCommand(profile); }
    public static RemoveFriendsCommand removeFriends(List<String> memberIds) { return new RemoveFriendsCommand(memberIds); }
}
